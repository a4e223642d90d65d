// The committed sound files as the game hears them, pulled through the Quorvix audio layer: every file
// the game names opens and plays; music loops wrap back to their start without a seam; effects start and
// end in silence; nothing clips; each level's music is darker than the last.
#include "game/gameplay/cues.h"
#include "game/gameplay/sound_place.h"

#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

const size_t kRate = QX_AUDIO_RATE;

const char* const kMusic[] = {"menu_bgm.ogg", "game_bgm_1.ogg", "game_bgm_2.ogg", "game_bgm_3.ogg"};
const char* const kEffects[] = {"button_sfx.ogg", "door_sfx.ogg", "torchlight_toggle_sfx.ogg",
                                "player_die_sfx.ogg", "enemy_kill_player2_sfx.ogg"};
// The cues placed around the player, and the breath loop the nearest enemies are heard by.
const char* const kCues[] = {"spitter_shot_sfx.ogg",   "trap_shot_sfx.ogg",   "player_hurt_sfx.ogg",
                             "switch_charge_sfx.ogg",  "switch_on_sfx.ogg",   "room_unlock_sfx.ogg",
                             "battery_pickup_sfx.ogg", "battery_low_sfx.ogg", "stairs_sfx.ogg"};
const char* const kBreath = "walker_breath_loop.ogg";

std::string SoundPath(const std::string& name)
{
    return "Data\\Sound\\" + name; // the form the game passes
}

// The file's length in frames, from its own header and last granule position (-1 when unreadable).
long FileFrames(const std::string& name)
{
    OggVorbis_File vf;
    if (ov_fopen(("Data/Sound/" + name).c_str(), &vf) != 0)
        return -1;
    const long frames = static_cast<long>(ov_pcm_total(&vf, -1));
    ov_clear(&vf);
    return frames;
}

// What one channel at volume 1 sends to the output, as floats in -1..1, left and right.
struct Mix
{
    std::vector<float> l;
    std::vector<float> r;
    size_t size() const { return l.size(); }
};

// Opens name in a system without a device and pulls frames frames of its playback, updating once per
// 60 Hz frame as the game does. *openResult gets what opening the file reported.
Mix Pull(const std::string& name, bool loop, size_t frames, int* openResult)
{
    Mix mix;
    QXAudioSystem* system = nullptr;
    QXAudioSystemCreate(&system);
    QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT);
    QXAudioStream* stream = nullptr;
    *openResult = QXAudioCreateStream(system, SoundPath(name).c_str(), QX_AUDIO_MODE_HARDWARE, &stream);
    if (loop)
        QXAudioStreamSetMode(stream, QX_AUDIO_MODE_HARDWARE | QX_AUDIO_MODE_LOOP_NORMAL);
    QXAudioChannel* channel = nullptr;
    QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel);
    const size_t span = kRate / 60;
    std::vector<short> buf(2 * span);
    for (size_t done = 0; done < frames; done += span)
    {
        const size_t n = std::min(span, frames - done);
        QXAudioSystemUpdate(system);
        QXAudioSystemMix(system, buf.data(), static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
        {
            mix.l.push_back(buf[2 * i] / 32768.0f);
            mix.r.push_back(buf[2 * i + 1] / 32768.0f);
        }
    }
    QXAudioSystemRelease(system);
    return mix;
}

float Peak(const Mix& m, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < to && i < m.size(); ++i)
        peak = std::max({peak, std::fabs(m.l[i]), std::fabs(m.r[i])});
    return peak;
}

float Rms(const Mix& m, size_t from, size_t to)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = from; i < to && i < m.size(); ++i, count += 2)
        sum += static_cast<double>(m.l[i]) * m.l[i] + static_cast<double>(m.r[i]) * m.r[i];
    return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

float Step(const Mix& m, size_t i)
{
    return std::max(std::fabs(m.l[i] - m.l[i - 1]), std::fabs(m.r[i] - m.r[i - 1]));
}

// The 99.9th percentile of the sample-to-sample step within [1, to): how far the signal itself moves.
float OwnStep(const Mix& m, size_t to)
{
    std::vector<float> steps;
    for (size_t i = 1; i < to; ++i)
        steps.push_back(Step(m, i));
    const size_t k = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
    return steps[k];
}

// Mean frequency in Hz over [0, to), from the ratio of the first difference's energy to the signal's
// (exact for a sine; for music it follows where the spectrum's energy sits).
double Brightness(const Mix& m, size_t to)
{
    double e = 0.0;
    double d = 0.0;
    for (size_t i = 1; i < to; ++i)
    {
        e += static_cast<double>(m.l[i]) * m.l[i] + static_cast<double>(m.r[i]) * m.r[i];
        const double dl = m.l[i] - m.l[i - 1];
        const double dr = m.r[i] - m.r[i - 1];
        d += dl * dl + dr * dr;
    }
    return std::sqrt(d / e) * static_cast<double>(kRate) / (2.0 * M_PI);
}

// Every "Sound\...ogg" literal in the game's sources, so a name the code plays that has no file fails.
std::set<std::string> NamesInGameSources()
{
    std::set<std::string> names;
    const char* src = std::getenv("QX_SOURCE_DIR");
    const fs::path game = fs::path(src ? src : ".") / "game";
    if (!fs::is_directory(game))
    {
        ADD_FAILURE() << game << " not found: set QX_SOURCE_DIR (ctest does) or run from the source folder";
        return names;
    }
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

// Test names from the file names ("menu_bgm.ogg" -> menu_bgm_ogg).
std::string FileLabel(const ::testing::TestParamInfo<const char*>& info)
{
    std::string s = info.param;
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}
} // namespace

TEST(SoundFiles, EveryFileTheGameNamesOpensAndPlaysAndTheSetStaysSmall)
{
    std::set<std::string> names(std::begin(kMusic), std::end(kMusic));
    names.insert(std::begin(kEffects), std::end(kEffects));
    names.insert(std::begin(kCues), std::end(kCues));
    names.insert(kBreath);
    const std::set<std::string> named = NamesInGameSources();
    ASSERT_FALSE(named.empty()) << "the game's sources name no sound";
    names.insert(named.begin(), named.end());

    uintmax_t bytes = 0;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists("Data/Sound/" + name));
        bytes += fs::file_size("Data/Sound/" + name);
        int opened = -1;
        const Mix start = Pull(name, false, kRate / 10, &opened);
        EXPECT_EQ(opened, QX_AUDIO_OK);
        EXPECT_GT(Peak(start, 0, start.size()), 0.01f) << "silent start";
    }
    EXPECT_LT(bytes, 3u * 1024 * 1024);
}

class MusicLoop : public ::testing::TestWithParam<const char*>
{
};

TEST_P(MusicLoop, LastsHalfAMinuteToNinetySecondsAndWrapsToItsStartWithoutASeam)
{
    const long frames = FileFrames(GetParam());
    ASSERT_GT(frames, 0);
    const size_t n = static_cast<size_t>(frames);
    EXPECT_GE(n, 30 * kRate);
    EXPECT_LE(n, 90 * kRate);

    int opened = -1;
    const size_t after = kRate / 2;
    const Mix mix = Pull(GetParam(), true, n + after, &opened);
    ASSERT_EQ(opened, QX_AUDIO_OK);
    ASSERT_EQ(mix.size(), n + after);
    EXPECT_LT(Peak(mix, 0, n), 0.99f) << "clips";

    // The second time round is the first again, nothing inserted or skipped (one 16-bit step of slack).
    float differs = 0.0f;
    for (size_t i = 0; i < after; ++i)
        differs = std::max({differs, std::fabs(mix.l[n + i] - mix.l[i]), std::fabs(mix.r[n + i] - mix.r[i])});
    EXPECT_LE(differs, 1.0f / 32768.0f);

    // The step from the last frame to the first is no larger than the signal's own steps.
    EXPECT_LE(Step(mix, n), OwnStep(mix, n));

    // And the music plays on at both sides: no silent padding, fade or cut-off tail (50 ms windows).
    const size_t w = kRate / 20;
    const float whole = Rms(mix, 0, n);
    EXPECT_GT(Rms(mix, n - w, n), 0.25f * whole);
    EXPECT_GT(Rms(mix, n, n + w), 0.25f * whole);
}

INSTANTIATE_TEST_SUITE_P(SoundFiles, MusicLoop, ::testing::ValuesIn(kMusic), FileLabel);

// An effect and the peak it must reach and stay under: the cues are quieter than the game's other effects
// (they share the mix with each other and the breath), but clearly there.
struct EffectLevel
{
    const char* file;
    float minPeak;
    float maxPeak;
};

std::vector<EffectLevel> EffectLevels()
{
    std::vector<EffectLevel> levels;
    for (const char* f : kEffects)
        levels.push_back({f, 0.3f, 0.99f});
    for (const char* f : kCues)
        levels.push_back({f, 0.15f, 0.6f});
    return levels;
}

std::string EffectLabel(const ::testing::TestParamInfo<EffectLevel>& info)
{
    std::string s = info.param.file;
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}

class Effect : public ::testing::TestWithParam<EffectLevel>
{
};

TEST_P(Effect, IsShortAudibleAndStartsAndEndsInSilence)
{
    const char* file = GetParam().file;
    const long frames = FileFrames(file);
    ASSERT_GT(frames, 0);
    const size_t n = static_cast<size_t>(frames);
    EXPECT_LE(n, 4 * kRate);
    int opened = -1;
    const Mix mix = Pull(file, false, n + kRate / 10, &opened);
    ASSERT_EQ(opened, QX_AUDIO_OK);
    const float peak = Peak(mix, 0, n);
    EXPECT_GT(peak, GetParam().minPeak);
    EXPECT_LT(peak, GetParam().maxPeak) << "clips";
    // -40 dBFS: the first frames and the last 10 ms, so neither edge clicks; then the channel is done.
    EXPECT_LT(Peak(mix, 0, 16), 0.01f);
    EXPECT_LT(Peak(mix, n - kRate / 100, n), 0.01f);
    EXPECT_EQ(Peak(mix, n, mix.size()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(SoundFiles, Effect, ::testing::ValuesIn(EffectLevels()), EffectLabel);

TEST(SoundFiles, TheBreathLoopWrapsToItsStartWithoutASeam)
{
    const long frames = FileFrames(kBreath);
    ASSERT_GT(frames, 0);
    const size_t n = static_cast<size_t>(frames);
    EXPECT_GE(n, kRate);
    EXPECT_LE(n, 4 * kRate);
    int opened = -1;
    const size_t after = kRate / 2;
    const Mix mix = Pull(kBreath, true, n + after, &opened);
    ASSERT_EQ(opened, QX_AUDIO_OK);
    float differs = 0.0f;
    for (size_t i = 0; i < after; ++i)
        differs = std::max({differs, std::fabs(mix.l[n + i] - mix.l[i]), std::fabs(mix.r[n + i] - mix.r[i])});
    EXPECT_LE(differs, 1.0f / 32768.0f);
    EXPECT_LE(Step(mix, n), OwnStep(mix, n));
    EXPECT_GT(Rms(mix, 0, n), 0.01f);
}

// The peaks the game's headroom counts on hold for the files, and with them every source the game can
// sound at once stays below full scale: the level music at full volume, the three breath voices and every
// cue, each panned hard left (the equal-power law lifts that side by sqrt 2), turned down by the factor
// the game would apply. Their peaks bound the mix whatever moment each starts; pulled through the mixer
// all started together, the mix does not clip either.
TEST(SoundFiles, EveryCueAndBreathOverTheMusicStaysBelowFullScale)
{
    for (const char* name : {"game_bgm_1.ogg", "game_bgm_2.ogg", "game_bgm_3.ogg"})
    {
        int opened = -1;
        const Mix m = Pull(name, false, static_cast<size_t>(FileFrames(name)), &opened);
        EXPECT_LE(Peak(m, 0, m.size()), kLevelMusicPeak) << name;
    }
    std::vector<std::string> sources(std::begin(kCues), std::end(kCues));
    std::vector<float> peaks(std::begin(kCuePeaks), std::end(kCuePeaks));
    ASSERT_EQ(sources.size(), static_cast<size_t>(kCueSoundCount));
    ASSERT_EQ(peaks.size(), sources.size());
    for (int v = 0; v < kCueBreathVoices; ++v)
    {
        sources.push_back(kBreath);
        peaks.push_back(kBreathPeak);
    }
    std::vector<float> loads;
    for (size_t i = 0; i < sources.size(); ++i)
    {
        int opened = -1;
        const Mix m = Pull(sources[i], false, static_cast<size_t>(FileFrames(sources[i])), &opened);
        EXPECT_LE(Peak(m, 0, m.size()), peaks[i]) << sources[i];
        loads.push_back(peaks[i] * PanLift(-1.0f));
    }
    const float scale =
        HeadroomScale(kLevelMusicPeak, loads.data(), static_cast<int>(loads.size()), kCueHeadroom);
    float bound = kLevelMusicPeak;
    for (float load : loads)
        bound += scale * load;
    std::printf("headroom factor %.3f with everything sounding; peak bound %.3f\n", scale, bound);
    EXPECT_GT(scale, 0.0f);
    EXPECT_LT(bound, 1.0f);

    QXAudioSystem* system = nullptr;
    QXAudioSystemCreate(&system);
    QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT);
    sources.push_back("game_bgm_2.ogg");
    for (const std::string& name : sources)
    {
        QXAudioStream* stream = nullptr;
        QXAudioCreateStream(system, SoundPath(name).c_str(), QX_AUDIO_MODE_HARDWARE, &stream);
        QXAudioChannel* channel = nullptr;
        ASSERT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_OK) << name;
        const bool music = name == "game_bgm_2.ogg";
        QXAudioChannelSetPan(channel, music ? 0.0f : -1.0f);
        QXAudioChannelSetVolume(channel, music ? 1.0f : scale);
    }
    std::vector<short> out(2 * 3 * kRate);
    QXAudioSystemMix(system, out.data(), static_cast<int>(3 * kRate));
    int peak = 0;
    for (short v : out)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    std::printf("all started together: peak %d of 32767\n", peak);
    EXPECT_LT(peak, 32767);
    QXAudioSystemRelease(system);
}

TEST(SoundFiles, EachLevelsMusicIsDarkerThanTheOneBefore)
{
    double previous = 1e9;
    for (const char* name : {"game_bgm_1.ogg", "game_bgm_2.ogg", "game_bgm_3.ogg"})
    {
        const long frames = FileFrames(name);
        ASSERT_GT(frames, 0) << name;
        int opened = -1;
        const Mix mix = Pull(name, false, static_cast<size_t>(frames), &opened);
        const double b = Brightness(mix, mix.size());
        EXPECT_LT(b, previous) << name << " mean frequency " << b << " Hz";
        previous = b;
    }
}
