// WriteSounds: renders every sound the game plays and encodes it into dataDir/Sound.
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/synth_ogg.h"
#include "tools/assetgen/synth_sounds.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace
{
// Vorbis qualities: the music is long and soft-edged, the effects short and sharp.
const float kMusicQuality = 0.10f;
const float kEffectQuality = 0.30f;
// The coding error at the end of a stream differs from the one at its start, and at a loop's wrap the
// difference is a step the signal never takes. Its size varies with the quality setting in no
// predictable way, so the music is encoded at a few nearby qualities and the first whose decoded wrap
// steps less than half the signal's own 99.9th-percentile step is kept.
const int kMusicTries = 11;
const float kMusicQualityStep = 0.01f;
const float kWrapLimit = 0.5f;

struct SoundFile
{
    const char* name;
    bool loop;
    std::function<Stereo()> render;
};

bool WriteEffect(const std::string& path, const Stereo& buf)
{
    if (!WriteOggVorbis(path, buf, kEffectQuality))
        return false;
    std::printf("%s: %.2f s, peak %.2f, rms %.3f\n", path.c_str(),
                static_cast<double>(buf.size()) / kSampleRate, static_cast<double>(Peak(buf)),
                static_cast<double>(Rms(buf)));
    return true;
}

bool WriteLoop(const std::string& path, const Stereo& buf)
{
    float bestQuality = kMusicQuality;
    float bestRatio = 1e9f;
    float quality = kMusicQuality;
    for (int t = 0; t < kMusicTries; ++t)
    {
        quality = kMusicQuality + kMusicQualityStep * static_cast<float>(t);
        Stereo decoded;
        if (!WriteOggVorbis(path, buf, quality) || !ReadOggVorbis(path, &decoded))
            return false;
        if (decoded.size() != buf.size())
        {
            std::fprintf(stderr, "%s: decodes to %zu frames instead of %zu\n", path.c_str(), decoded.size(),
                         buf.size());
            return false;
        }
        const float ratio = WrapStep(decoded) / StepQuantile(decoded, 0.999f);
        if (ratio < bestRatio)
        {
            bestRatio = ratio;
            bestQuality = quality;
        }
        if (ratio <= kWrapLimit)
            break;
    }
    // The last try is on disk; write the best one again when it was an earlier try.
    if (bestQuality != quality && !WriteOggVorbis(path, buf, bestQuality))
        return false;
    std::printf("%s: %.2f s loop, peak %.2f, rms %.3f, quality %.2f, wrap step %.2f of the signal's own\n",
                path.c_str(), static_cast<double>(buf.size()) / kSampleRate, static_cast<double>(Peak(buf)),
                static_cast<double>(Rms(buf)), static_cast<double>(bestQuality),
                static_cast<double>(bestRatio));
    if (bestRatio > kWrapLimit)
        std::fprintf(stderr, "%s: warning: no quality gave a clean wrap\n", path.c_str());
    return true;
}
} // namespace

bool WriteSounds(const std::string& dataDir)
{
    const std::string dir = dataDir + "/Sound";
    mkdir(dataDir.c_str(), 0755);
    mkdir(dir.c_str(), 0755);

    const SoundFile files[] = {
        {"menu_bgm.ogg", true, [] { return MenuMusic(); }},
        {"game_bgm_1.ogg", true, [] { return LevelMusic(1); }},
        {"game_bgm_2.ogg", true, [] { return LevelMusic(2); }},
        {"game_bgm_3.ogg", true, [] { return LevelMusic(3); }},
        {"button_sfx.ogg", false, [] { return ButtonSfx(); }},
        {"door_sfx.ogg", false, [] { return DoorSfx(); }},
        {"torchlight_toggle_sfx.ogg", false, [] { return TorchToggleSfx(); }},
        {"player_die_sfx.ogg", false, [] { return PlayerDieSfx(); }},
        {"enemy_kill_player2_sfx.ogg", false, [] { return EnemyAttackSfx(); }},
        {"walker_breath_loop.ogg", true, [] { return WalkerLoop(); }},
        {"spitter_shot_sfx.ogg", false, [] { return SpitterShotSfx(); }},
        {"trap_shot_sfx.ogg", false, [] { return TrapShotSfx(); }},
        {"player_hurt_sfx.ogg", false, [] { return PlayerHurtSfx(); }},
        {"switch_charge_sfx.ogg", false, [] { return SwitchChargeSfx(); }},
        {"switch_on_sfx.ogg", false, [] { return SwitchOnSfx(); }},
        {"room_unlock_sfx.ogg", false, [] { return RoomUnlockSfx(); }},
        {"battery_pickup_sfx.ogg", false, [] { return BatteryPickupSfx(); }},
        {"battery_low_sfx.ogg", false, [] { return BatteryLowSfx(); }},
        {"stairs_sfx.ogg", false, [] { return StairsSfx(); }},
    };
    bool ok = true;
    for (const SoundFile& f : files)
    {
        const Stereo buf = f.render();
        const std::string path = dir + "/" + f.name;
        ok = (f.loop ? WriteLoop(path, buf) : WriteEffect(path, buf)) && ok;
    }
    return ok;
}
