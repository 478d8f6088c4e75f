#pragma once
// Keypad 4, 6, 8 and 2 move a spectrum tool's cursor; a held key repeats on
// the window's MeasTimer (the timing is the core's KeyRepeat).
#include <QKeyEvent>
#include <QTimer>
#include <functional>

#include "spectroscopy/SpClass.h"

namespace qnr::spectroscopy {

class KeypadCursor {
public:
    // `move` moves the cursor by (dx, dy); `pressed` tells the press from a repeat.
    KeypadCursor(QTimer*& timer, std::function<void(int dx, int dy, bool pressed)> move) : timer_(timer), move_(std::move(move)) {}

    // True when the event was a keypad cursor key (handled here).
    bool Key(QKeyEvent* event, bool press) {
        const int key = event->key();
        if (!(event->modifiers() & Qt::KeypadModifier) ||
            !(key == Qt::Key_4 || key == Qt::Key_6 || key == Qt::Key_8 || key == Qt::Key_2))
            return false;
        if (event->isAutoRepeat()) return true;
        if (!press) {
            repeat_.Release();
            timer_->stop();
            return true;
        }
        if (!repeat_.Press(key == Qt::Key_4 ? -1 : key == Qt::Key_6 ? 1 : 0,
                           key == Qt::Key_8 ? -1 : key == Qt::Key_2 ? 1 : 0))
            return true;
        move_(repeat_.dx(), repeat_.dy(), true);
        timer_->start(KeyRepeat::FirstDelayMs);
        return true;
    }

    // MeasTimer fired.
    void Tick() {
        if (!repeat_.active()) return timer_->stop();
        timer_->setInterval(repeat_.Tick());
        move_(repeat_.dx(), repeat_.dy(), false);
    }

private:
    QTimer*& timer_;  // made after this helper, with the window's other controls
    std::function<void(int, int, bool)> move_;
    KeyRepeat repeat_;
};

}  // namespace qnr::spectroscopy
