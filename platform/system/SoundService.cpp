#include "platform/system/SoundService.h"

#include "platform/classes/FileNames.h"
#include "platform/classes/SdlAudioStart.h"
#include "platform/system/CueSound.h"
#include "platform/system/SystemLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

// The device runs this long past the end of a sound before it is closed, so that the
// samples still in SDL's and the system's buffers are heard.
constexpr std::uint64_t kCloseGraceMs = 500;

std::optional<std::vector<std::uint8_t>> LoadDefaultChime(const SDL_AudioSpec& Device)
{
    QFile file(QStringLiteral(":/vestra/system/DefaultChime.wav"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSystem, "the default chime is not built in");
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return LoadCueBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size())), Device);
}

} // namespace

SoundService::SoundService()
{
    if (QCoreApplication::instance()) {
        FCloseTimer = std::make_unique<QTimer>();
        FCloseTimer->setSingleShot(true);
        QObject::connect(FCloseTimer.get(), &QTimer::timeout, [this] {
            // A device that stalled still holds queued samples; look again a little later.
            if (FDevice && SDL_GetQueuedAudioSize(FDevice) > 0)
                FCloseTimer->start(int(kCloseGraceMs));
            else
                CloseDevice();
        });
    }
}

SoundService::~SoundService()
{
    CloseDevice();
}

SoundService& SoundService::Instance()
{
    static SoundService service;
    return service;
}

bool SoundService::PlayFile(const std::string& Path, bool UseDefault)
{
    if (!OpenDevice())
        return false;
    std::optional<std::vector<std::uint8_t>> cue = LoadCueFile(Path, FSpec);
    const bool named = cue.has_value();
    if (!cue && UseDefault)
        cue = LoadDefaultChime(FSpec);
    // A request that plays nothing still ends the sound before it, as a new cue does.
    if (cue)
        Play(*cue);
    else
        CloseDevice();
    return named;
}

void SoundService::Stop()
{
    CloseDevice();
}

bool SoundService::OpenDevice()
{
    // The music library may have shut all of SDL down since the last cue.
    if (FDevice && SDL_GetAudioDeviceStatus(FDevice) != SDL_AUDIO_STOPPED)
        return true;
    CloseDevice();

    // SDL's audio is held only while a cue plays: a sound server that restarted is reached
    // afresh by the next cue, and the music library can start SDL's audio anew to reach it.
    if (!StartAudio())
        return false;

    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &FSpec,
        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!FDevice) {
        qCDebug(lcSystem, "no sound device: %s", SDL_GetError());
        StopAudio();
        return false;
    }
    return true;
}

void SoundService::CloseDevice()
{
    if (FCloseTimer)
        FCloseTimer->stop();
    if (FDevice && SDL_WasInit(SDL_INIT_AUDIO))
        SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
    StopAudio();
}

bool SoundService::StartAudio()
{
    if (FAudioStarted && SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    if (!StartSdlAudio()) {
        qCDebug(lcSystem, "no sound: %s", SDL_GetError());
        FAudioStarted = false;
        return false;
    }
    FAudioStarted = true;
    return true;
}

void SoundService::StopAudio()
{
    if (FAudioStarted && SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FAudioStarted = false;
}

void SoundService::Play(const std::vector<std::uint8_t>& Samples)
{
    SDL_ClearQueuedAudio(FDevice);
    if (SDL_QueueAudio(FDevice, Samples.data(), Uint32(Samples.size())) != 0) {
        qCDebug(lcSystem, "cue not queued: %s", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(FDevice, 0);
    const std::uint64_t frameBytes = std::uint64_t(SDL_AUDIO_BITSIZE(FSpec.format) / 8) * FSpec.channels;
    CloseWhenDone(Samples.size() / frameBytes * 1000 / std::uint64_t(FSpec.freq) + kCloseGraceMs);
}

void SoundService::CloseWhenDone(std::uint64_t Milliseconds)
{
    if (FCloseTimer)
        FCloseTimer->start(int(Milliseconds));
}

int PlaySoundA(const char* Name, void* /*Module*/, std::uint32_t Flags)
{
    if (!Name) {
        SoundService::Instance().Stop();
        return 1;
    }
    if ((Flags & ~SND_NODEFAULT) != (SND_FILENAME | SND_ASYNC)) {
        qCWarning(lcSystem, "sound refused: flags 0x%x are not provided", unsigned(Flags));
        return 0;
    }
    return SoundService::Instance().PlayFile(NativeFileName(Name), (Flags & SND_NODEFAULT) == 0) ? 1 : 0;
}
