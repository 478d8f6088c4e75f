#pragma once
// Whole ".wav" files through QSoundEffect and the 8-bit PCM stream through
// QAudioSink. Without an audio output both run silent: the work goes on and
// the end notices still come.
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>

#include "platform/Sound.h"

class QAudioSink;
class QIODevice;
class QSoundEffect;

namespace qnr::ui {

class QtSound final : public platform::Sound {
public:
    QtSound();
    ~QtSound() override;

    // A file that cannot be played ends at once. A sound that is stopped, or
    // cut off by the next file, drops its notice: the caller stopped it and
    // must not be told to start it again.
    void playFile(const std::string& path, std::function<void()> onEnd) override;
    void stop() override;
    bool available() override;

private:
    void finish(unsigned generation);

    QObject context_;
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    QSoundEffect* current_ = nullptr;
    std::function<void()> onEnd_;
    unsigned generation_ = 0;
};

class PcmQueueDevice;

// The pulsar sound's buffers are served to QAudioSink in pull mode: the
// device reads from a queue of the written buffers. A device that refuses
// 8-bit mono at the rate gets its preferred format, resampled. The notices
// come on the user-interface thread once the device has played past each
// buffer; without a device once its playing time has passed.
class QtPcmSink final : public platform::PcmSink {
public:
    QtPcmSink();
    ~QtPcmSink() override;

    bool open(int sampleRate) override;
    void write(std::vector<std::uint8_t> buffer, std::function<void()> onDone) override;
    void close() override;
    void setVolume(double volume) override;

    bool silent() const { return silent_; }
    bool resampling() const { return resampling_; }
    // The source samples queued but not yet played: the sound's margin.
    std::int64_t queuedAhead() const;
    // Underruns seen since open (the device found the queue empty while buffers were due).
    int underruns() const;

private:
    struct Pending {
        std::uint64_t endOffset = 0;  // source samples after the buffer
        std::function<void()> onDone;
    };
    void pump();
    std::uint64_t played() const;

    QObject context_;
    QTimer pumpTimer_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<PcmQueueDevice> queue_;
    QAudioFormat format_;
    std::deque<Pending> pending_;
    std::uint64_t queuedSamples_ = 0;
    std::uint64_t silentPlayed_ = 0;  // what a silent device has "played"
    QElapsedTimer silentClock_;
    int sampleRate_ = 0;
    bool open_ = false;
    bool silent_ = true;
    bool resampling_ = false;
    double volume_ = 1.0;
};

}  // namespace qnr::ui
