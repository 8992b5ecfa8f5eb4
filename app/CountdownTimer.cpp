/*
 * Wraps one single-shot precise QTimer so it behaves as a repeating countdown. Arm and SetEnabled
 * restart it, and each timeout runs OnTick, then starts a new count unless the handler stopped,
 * disabled or already re-armed it.
 */
#include "app/CountdownTimer.h"

#include <algorithm>

namespace vm {

CountdownTimer::CountdownTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CountdownTimer::Fire);
}

void CountdownTimer::Arm(int ms) {
    interval_ = std::max(0, ms);
    Restart();
}

// An interval of 40 with k of 20 and a cap of 50 gives an armed 50.
void CountdownTimer::Increase(int k, int cap) {
    Arm(std::min(interval_ + k, cap));
}

void CountdownTimer::CapInterval(int cap) {
    if (interval_ > cap) interval_ = cap;
    if (enabled_ && timer_.isActive()) Restart();
}

void CountdownTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void CountdownTimer::Restart() {
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void CountdownTimer::Fire() {
    if (OnTick) OnTick();
    // Like a periodic timer whose handler did not stop it: count again.
    if (enabled_ && interval_ > 0 && !timer_.isActive()) timer_.start(interval_);
}

}  // namespace vm
