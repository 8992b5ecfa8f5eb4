#pragma once
// The program's timers behave like countdowns with an interval and an enabled
// switch: setting the interval restarts the count, interval 0 means stopped,
// and a disabled timer keeps its interval until it is enabled again. The tick
// handler decides whether the timer goes on (it stays armed unless the handler
// stops it), so every tick is a fresh one-shot count.
#include <QObject>
#include <QTimer>
#include <functional>

namespace vm {

class CountdownTimer : public QObject {
    Q_OBJECT
  public:
    explicit CountdownTimer(QObject* parent = nullptr);

    // Sets the interval and restarts the countdown, replacing any pending one.
    void Arm(int ms);
    // Interval 0: nothing pending.
    void Stop() { Arm(0); }
    // The interval plus k, at most cap; a stopped timer counts as 0, so this also arms it.
    void Increase(int k, int cap);
    // Caps the interval without restarting a disabled timer's count.
    void CapInterval(int cap);
    void SetEnabled(bool enabled);

    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    // Whether a tick is pending.
    bool Pending() const { return timer_.isActive(); }

    std::function<void()> OnTick;

  private:
    void Restart();
    void Fire();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

}  // namespace vm
