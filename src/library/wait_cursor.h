#pragma once

#include <QGuiApplication>

// The wait cursor for as long as a read that the screen waits for runs, when `on`.
class wait_cursor {
public:
    explicit wait_cursor(bool on = true) : on_(on) {
        if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~wait_cursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    wait_cursor(const wait_cursor&) = delete;
    wait_cursor& operator=(const wait_cursor&) = delete;

private:
    bool on_;
};
