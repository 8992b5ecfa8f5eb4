#pragma once
// A widget that hands chosen events to functions before it handles them itself,
// so a window wires each control's clicks and drags where it builds the control
// instead of in one filter for all of them.
#include <QEvent>
#include <functional>
#include <utility>
#include <vector>

namespace vm {

template <class Base>
class Hooked : public Base {
  public:
    using Base::Base;
    // A hook returns true when it has dealt with the event, which the widget then
    // does not see; false lets the widget handle it as usual.
    using Hook = std::function<bool(QEvent*)>;
    void On(QEvent::Type type, Hook hook) { hooks_.emplace_back(type, std::move(hook)); }

  protected:
    bool event(QEvent* event) override {
        for (const auto& [type, hook] : hooks_)
            if (type == event->type() && hook(event)) return true;
        return Base::event(event);
    }

  private:
    std::vector<std::pair<QEvent::Type, Hook>> hooks_;
};

}  // namespace vm
