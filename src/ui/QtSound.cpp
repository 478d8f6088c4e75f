#include "ui/QtSound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "ui/Latin1.h"

namespace qnr::ui {

QtSound::QtSound() = default;

QtSound::~QtSound() {
    onEnd_ = nullptr;
    current_ = nullptr;
}

bool QtSound::available() { return !QMediaDevices::audioOutputs().isEmpty(); }

void QtSound::playFile(const std::string& path, std::function<void()> onEnd) {
    stop();
    onEnd_ = std::move(onEnd);
    const unsigned generation = generation_;
    auto endSoon = [this, generation] {
        QMetaObject::invokeMethod(&context_, [this, generation] { finish(generation); }, Qt::QueuedConnection);
    };
    if (!available()) {
        endSoon();
        return;
    }

    auto& slot = effects_[path];
    if (slot && slot->status() == QSoundEffect::Error) slot.reset();  // the file may be there by now
    if (!slot) {
        slot = std::make_unique<QSoundEffect>();
        QSoundEffect* effect = slot.get();
        QObject::connect(effect, &QSoundEffect::playingChanged, &context_, [this, effect] {
            if (effect == current_ && !effect->isPlaying()) finish(generation_);
        });
        QObject::connect(effect, &QSoundEffect::statusChanged, &context_, [this, effect] {
            if (effect == current_ && effect->status() == QSoundEffect::Error) finish(generation_);
        });
        effect->setSource(QUrl::fromLocalFile(ToQString(path)));
    }
    current_ = slot.get();
    current_->play();
}

void QtSound::stop() {
    ++generation_;
    onEnd_ = nullptr;
    // Cleared before stopping: stopping emits playingChanged, which must not
    // count as the end of play.
    QSoundEffect* playing = current_;
    current_ = nullptr;
    if (playing) playing->stop();
}

void QtSound::finish(unsigned generation) {
    if (generation != generation_) return;
    ++generation_;
    current_ = nullptr;
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (onEnd) onEnd();
}

// The queue the audio device pulls from: 8-bit mono source samples, served
// as they are or resampled to the device's own format. When the queue runs
// dry the device gets silence, so its clock keeps running.
class PcmQueueDevice final : public QIODevice {
public:
    PcmQueueDevice(int sourceRate, const QAudioFormat& out, bool resample)
        : sourceRate_(sourceRate), out_(out), resample_(resample) {
        open(QIODevice::ReadOnly);
    }
    void push(const std::vector<std::uint8_t>& bytes) {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
    }
    std::uint64_t consumed() const {
        std::lock_guard lock(mutex_);
        return consumed_;
    }
    std::int64_t queued() const {
        std::lock_guard lock(mutex_);
        return static_cast<std::int64_t>(queue_.size());
    }
    int underruns() const {
        std::lock_guard lock(mutex_);
        return underruns_;
    }
    void expectMore(bool on) {
        std::lock_guard lock(mutex_);
        expecting_ = on;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char* data, qint64 maxlen) override {
        std::lock_guard lock(mutex_);
        if (!resample_) {
            const auto n = static_cast<std::size_t>(maxlen);
            std::size_t i = 0;
            for (; i < n && !queue_.empty(); ++i) {
                data[i] = static_cast<char>(queue_.front());
                queue_.pop_front();
            }
            consumed_ += i;
            if (i < n && expecting_) ++underruns_;
            for (; i < n; ++i) data[i] = static_cast<char>(128);
            return maxlen;
        }
        const int bytesPerSample = out_.bytesPerSample();
        const int channels = std::max(1, out_.channelCount());
        const qint64 frameBytes = static_cast<qint64>(bytesPerSample) * channels;
        const qint64 frames = frameBytes > 0 ? maxlen / frameBytes : 0;
        const double step = static_cast<double>(sourceRate_) / std::max(1, out_.sampleRate());
        bool dry = false;
        for (qint64 f = 0; f < frames; ++f) {
            float v = 0;
            if (!queue_.empty())
                v = (static_cast<float>(queue_.front()) - 128.0f) / 128.0f;
            else
                dry = true;
            char* at = data + f * frameBytes;
            for (int c = 0; c < channels; ++c, at += bytesPerSample) Put(at, v);
            phase_ += step;
            while (phase_ >= 1.0) {
                phase_ -= 1.0;
                if (!queue_.empty()) {
                    queue_.pop_front();
                    ++consumed_;
                }
            }
        }
        if (dry && expecting_) ++underruns_;
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void Put(char* at, float v) const {
        switch (out_.sampleFormat()) {
            case QAudioFormat::UInt8: {
                const auto b = static_cast<std::uint8_t>(std::clamp(128.0f + v * 127.0f, 0.0f, 255.0f));
                std::memcpy(at, &b, 1);
                break;
            }
            case QAudioFormat::Int16: {
                const auto s = static_cast<std::int16_t>(v * 32767.0f);
                std::memcpy(at, &s, 2);
                break;
            }
            case QAudioFormat::Int32: {
                const auto s = static_cast<std::int32_t>(static_cast<double>(v) * 2147483647.0);
                std::memcpy(at, &s, 4);
                break;
            }
            case QAudioFormat::Float:
                std::memcpy(at, &v, 4);
                break;
            default:
                std::memset(at, 0, static_cast<std::size_t>(out_.bytesPerSample()));
        }
    }

    mutable std::mutex mutex_;
    std::deque<std::uint8_t> queue_;
    std::uint64_t consumed_ = 0;
    int underruns_ = 0;
    bool expecting_ = false;
    double phase_ = 0;
    int sourceRate_;
    QAudioFormat out_;
    bool resample_;
};

QtPcmSink::QtPcmSink() {
    pumpTimer_.setInterval(10);
    QObject::connect(&pumpTimer_, &QTimer::timeout, &context_, [this] { pump(); });
}

QtPcmSink::~QtPcmSink() { close(); }

bool QtPcmSink::open(int sampleRate) {
    close();
    if (sampleRate <= 0) return false;
    sampleRate_ = sampleRate;
    format_ = QAudioFormat();
    format_.setSampleRate(sampleRate);
    format_.setChannelCount(1);
    format_.setSampleFormat(QAudioFormat::UInt8);

    silent_ = true;
    resampling_ = false;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (!output.isNull()) {
        QAudioFormat use = format_;
        if (!output.isFormatSupported(format_)) {
            use = output.preferredFormat();
            resampling_ = true;
        }
        if (use.isValid()) {
            queue_ = std::make_unique<PcmQueueDevice>(sampleRate, use, resampling_);
            sink_ = std::make_unique<QAudioSink>(output, use);
            sink_->setVolume(volume_);
            sink_->start(queue_.get());
            if (sink_->error() == QAudio::NoError) {
                silent_ = false;
            } else {
                sink_.reset();
                queue_.reset();
            }
        }
    }
    open_ = true;
    queuedSamples_ = 0;
    silentPlayed_ = 0;
    silentClock_.start();
    pumpTimer_.start();
    return true;
}

void QtPcmSink::write(std::vector<std::uint8_t> buffer, std::function<void()> onDone) {
    if (!open_) return;
    Pending p;
    queuedSamples_ += buffer.size();
    p.endOffset = queuedSamples_;
    p.onDone = std::move(onDone);
    if (pending_.empty()) silentClock_.restart();  // a silent device idles while it has nothing to play
    if (queue_) {
        queue_->push(buffer);
        queue_->expectMore(true);
    }
    pending_.push_back(std::move(p));
    pump();
}

std::uint64_t QtPcmSink::played() const {
    if (queue_) return queue_->consumed();
    return silentPlayed_;
}

std::int64_t QtPcmSink::queuedAhead() const {
    return static_cast<std::int64_t>(queuedSamples_) - static_cast<std::int64_t>(played());
}

int QtPcmSink::underruns() const { return queue_ ? queue_->underruns() : 0; }

void QtPcmSink::pump() {
    if (!open_) return;
    if (silent_) {
        const auto ms = static_cast<std::uint64_t>(silentClock_.restart());
        silentPlayed_ = std::min(queuedSamples_, silentPlayed_ + ms * static_cast<std::uint64_t>(sampleRate_) / 1000);
    }
    const std::uint64_t done = played();
    // A notice may write the next buffer, so take each finished one off first.
    while (!pending_.empty() && pending_.front().endOffset <= done) {
        auto onDone = std::move(pending_.front().onDone);
        pending_.pop_front();
        if (onDone) onDone();
        if (!open_) return;
    }
    if (pending_.empty() && queue_) queue_->expectMore(false);
}

void QtPcmSink::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (sink_) sink_->setVolume(volume_);
}

void QtPcmSink::close() {
    pumpTimer_.stop();
    pending_.clear();
    if (sink_) sink_->stop();
    sink_.reset();
    queue_.reset();
    open_ = false;
}

}  // namespace qnr::ui
