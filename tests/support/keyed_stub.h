#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <utility>

#include "library/screen_registry.h"
#include "library/show_form.h"

// A stand-in for the registered screen `name` that records the key of every opening. Its screens
// and its registration go when it goes.
class keyed_stub {
public:
    explicit keyed_stub(QString name) : name_(std::move(name)) {
        screen_registry::add_keyed(name_, [this](QWidget*, const QVariant& key) {
            keys << key;
            return new QWidget;
        });
    }
    ~keyed_stub() {
        while (QWidget* open = find_open_screen(name_)) delete open;
        screen_registry::remove(name_);
    }
    keyed_stub(const keyed_stub&) = delete;
    keyed_stub& operator=(const keyed_stub&) = delete;

    QList<QVariant> keys;

private:
    QString name_;
};

// Takes the registration `name` away when it goes: for a test that registers a factory of its
// own over the test's locals, so that no later test opens a screen through a dangling factory.
class registration_scope {
public:
    explicit registration_scope(QString name) : name_(std::move(name)) {}
    ~registration_scope() { screen_registry::remove(name_); }
    registration_scope(const registration_scope&) = delete;
    registration_scope& operator=(const registration_scope&) = delete;

private:
    QString name_;
};
