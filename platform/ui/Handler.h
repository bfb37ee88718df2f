#pragma once
// The one way a handler is connected to a signal: the handler runs inside Application::guard, so an
// exception ends it and reaches the error box, and none ever crosses a Qt frame.

#include "Application.h"

#include <QObject>
#include <type_traits>
#include <utility>

namespace ui {

// The handler may take the signal's arguments or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) {
        Application::guard([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

} // namespace ui
