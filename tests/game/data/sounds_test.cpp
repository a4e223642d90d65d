// The committed sound files: every file the game names is there and decodes; music loops wrap without a
// seam; effects start and end in silence and never clip; each level's music is darker than the last.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const long kRate = 44100;

struct Pcm
{
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<std::vector<float>> ch; // one vector per channel
    size_t frames() const { return ch.empty() ? 0 : ch[0].size(); }
};

Pcm Decode(const std::string& path)
{
    Pcm pcm;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return pcm;
    const vorbis_info* vi = ov_info(&vf, -1);
    pcm.channels = vi->channels;
    pcm.rate = vi->rate;
    pcm.ch.resize(static_cast<size_t>(pcm.channels));
    int section = 0;
    for (;;)
    {
        float** data = nullptr;
        const long n = ov_read_float(&vf, &data, 4096, &section);
        if (n < 0)
        {
            ov_clear(&vf);
            return pcm; // a hole or a corrupt packet: not ok
        }
        if (n == 0)
            break;
        for (int c = 0; c < pcm.channels; ++c)
            pcm.ch[static_cast<size_t>(c)].insert(pcm.ch[static_cast<size_t>(c)].end(), data[c], data[c] + n);
    }
    ov_clear(&vf);
    pcm.ok = pcm.frames() > 0;
    return pcm;
}

std::string SoundPath(const std::string& name)
{
    return "Data/Sound/" + name;
}

float Peak(const Pcm& p, size_t from, size_t to)
{
    float peak = 0.0f;
    for (const auto& c : p.ch)
        for (size_t i = from; i < to && i < c.size(); ++i)
            peak = std::max(peak, std::fabs(c[i]));
    return peak;
}

float Rms(const Pcm& p, size_t from, size_t to)
{
    double sum = 0.0;
    size_t count = 0;
    for (const auto& c : p.ch)
        for (size_t i = from; i < to && i < c.size(); ++i, ++count)
            sum += static_cast<double>(c[i]) * c[i];
    return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

// The q-th quantile (0..1) of |x[i+1] - x[i]| over all channels: how far the signal itself moves
// from one sample to the next.
float StepQuantile(const Pcm& p, double q)
{
    std::vector<float> steps;
    for (const auto& c : p.ch)
        for (size_t i = 1; i < c.size(); ++i)
            steps.push_back(std::fabs(c[i] - c[i - 1]));
    const size_t k = static_cast<size_t>(q * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
    return steps[k];
}

// Mean frequency in Hz, from the ratio of the first difference's energy to the signal's (exact for a
// sine; for music it follows where the spectrum's energy sits).
double Brightness(const Pcm& p)
{
    double e = 0.0;
    double d = 0.0;
    for (const auto& c : p.ch)
        for (size_t i = 1; i < c.size(); ++i)
        {
            e += static_cast<double>(c[i]) * c[i];
            d += static_cast<double>(c[i] - c[i - 1]) * (c[i] - c[i - 1]);
        }
    return std::sqrt(d / e) * static_cast<double>(kRate) / (2.0 * M_PI);
}

const char* const kMusic[] = {"menu_bgm.ogg", "game_bgm_1.ogg", "game_bgm_2.ogg", "game_bgm_3.ogg"};
const char* const kEffects[] = {"button_sfx.ogg", "door_sfx.ogg", "torchlight_toggle_sfx.ogg",
                                "player_die_sfx.ogg", "enemy_kill_player2_sfx.ogg"};

// Every "Sound\...ogg" literal in the game's sources, so a name the code plays that has no file fails.
std::set<std::string> NamesInGameSources()
{
    std::set<std::string> names;
    const char* src = std::getenv("QX_SOURCE_DIR");
    const fs::path game = fs::path(src ? src : ".") / "game";
    if (!fs::exists(game))
        return names;
    const std::regex literal(R"(Sound(?:\\\\|/)+([A-Za-z0-9_]+\.ogg))");
    for (const auto& entry : fs::recursive_directory_iterator(game))
    {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}
} // namespace

TEST(SoundFiles, EveryNamedFileDecodesAt44100AndTheSetStaysSmall)
{
    std::set<std::string> names(std::begin(kMusic), std::end(kMusic));
    names.insert(std::begin(kEffects), std::end(kEffects));
    for (const std::string& n : NamesInGameSources())
        names.insert(n);

    uintmax_t bytes = 0;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::string path = SoundPath(name);
        ASSERT_TRUE(fs::exists(path));
        bytes += fs::file_size(path);
        const Pcm pcm = Decode(path);
        ASSERT_TRUE(pcm.ok);
        EXPECT_EQ(pcm.rate, kRate);
        EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << pcm.channels;
        EXPECT_LT(Peak(pcm, 0, pcm.frames()), 0.99f) << "clips";
    }
    EXPECT_LT(bytes, 3u * 1024 * 1024);
}

class MusicLoop : public ::testing::TestWithParam<const char*>
{
};

TEST_P(MusicLoop, LastsHalfAMinuteToNinetySecondsAndWrapsWithoutASeam)
{
    const Pcm pcm = Decode(SoundPath(GetParam()));
    ASSERT_TRUE(pcm.ok);
    const size_t n = pcm.frames();
    const double seconds = static_cast<double>(n) / kRate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);

    // The step from the last sample to the first is no larger than the signal's own steps.
    const float ownStep = StepQuantile(pcm, 0.999);
    for (const auto& c : pcm.ch)
        EXPECT_LE(std::fabs(c.front() - c.back()), ownStep);

    // And the music plays on at both sides: no silent padding, fade or cut-off tail (50 ms windows).
    const size_t w = static_cast<size_t>(kRate / 20);
    const float whole = Rms(pcm, 0, n);
    EXPECT_GT(Rms(pcm, 0, w), 0.25f * whole);
    EXPECT_GT(Rms(pcm, n - w, n), 0.25f * whole);
}

// Test names from the file names ("menu_bgm.ogg" -> menu_bgm_ogg).
std::string FileLabel(const ::testing::TestParamInfo<const char*>& info)
{
    std::string s = info.param;
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}

INSTANTIATE_TEST_SUITE_P(SoundFiles, MusicLoop, ::testing::ValuesIn(kMusic), FileLabel);

class Effect : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Effect, IsShortAudibleAndStartsAndEndsInSilence)
{
    const Pcm pcm = Decode(SoundPath(GetParam()));
    ASSERT_TRUE(pcm.ok);
    const size_t n = pcm.frames();
    EXPECT_LE(static_cast<double>(n) / kRate, 4.0);
    EXPECT_GT(Peak(pcm, 0, n), 0.3f);

    // -40 dBFS: the first samples and the last 10 ms, so neither edge clicks.
    const size_t tail = static_cast<size_t>(kRate / 100);
    EXPECT_LT(Peak(pcm, 0, 16), 0.01f);
    EXPECT_LT(Peak(pcm, n - tail, n), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(SoundFiles, Effect, ::testing::ValuesIn(kEffects), FileLabel);

TEST(SoundFiles, EachLevelsMusicIsDarkerThanTheOneBefore)
{
    double previous = 1e9;
    for (const char* name : {"game_bgm_1.ogg", "game_bgm_2.ogg", "game_bgm_3.ogg"})
    {
        const Pcm pcm = Decode(SoundPath(name));
        ASSERT_TRUE(pcm.ok) << name;
        const double b = Brightness(pcm);
        EXPECT_LT(b, previous) << name << " mean frequency " << b << " Hz";
        previous = b;
    }
}
