#pragma once
// Playing the user on a modal window the program opens itself (not through the dialogs
// adapter), for the tests of windows and the picture tool.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace testing_support {

// Plays `user` on the modal window of type D that shows next, once it is the active window
// (made so as the window manager makes a new window). Called before the click that opens it.
template <typename D> void whenModalShows(const std::function<void(D&)>& user) {
    QTimer::singleShot(20, [user] {
        auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            whenModalShows<D>(user); // not shown yet
            return;
        }
        d->activateWindow();
        QApplication::setActiveWindow(d);
        // Whether it became active is for `user` to check.
        static_cast<void>(QTest::qWaitForWindowActive(d));
        user(*d);
    });
}

} // namespace testing_support
