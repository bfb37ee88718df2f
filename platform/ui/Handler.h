#pragma once
// The one way a handler is connected to a signal: the handler runs inside Application::guard, so an
// exception ends it and reaches the error box, and none ever crosses a Qt frame.

#include "Application.h"

#include <QObject>
#include <type_traits>
#include <utility>

namespace ui {

namespace detail {

// The choice stands in a function template of its own: clang instantiates both branches of an
// `if constexpr` that sits in a lambda nested inside a generic lambda.
template <typename Handler, typename... Args> void call(const Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<const Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

} // namespace detail

// The handler may take the signal's arguments or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) {
        Application::guard([&] { detail::call(handler, std::forward<decltype(args)>(args)...); });
    });
}

} // namespace ui
