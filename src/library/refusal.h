#pragma once

// One refusal for every screen, check and store.
//
// A check before saving, or a store inside its write transaction, throws `refusal` when the
// user's action cannot go ahead: the message is the Persian text the user sees and `focus` the
// object name of the control that should take the focus (may be empty). Nothing has been
// written when a refusal arrives (the store's transaction rolls back as the refusal leaves its
// scope). The screen's guarded handler (library/screen_guard.h) shows the message and focuses
// the control; every other exception is a failure for the standard error handler.
//
// Moving an area's own refusal struct onto it: delete the struct, throw
// `refusal(text, control)` where it was thrown, and catch nothing in the screen: run the handler
// through `guarded(this, source, work)`. Code that must still tell the kinds apart may derive a
// type from `refusal`. The structs that move onto it: user_refusal (session/user_store.h),
// own_data_refusal (session/own_data_store.h), kharid_setup_refusal (masterdata/base_data/
// kharid_setup_tools.h), and in masterdata/persons save_refusal, group_refusal,
// support_refusal, rename_refusal and attachment_refusal.

#include <QString>
#include <stdexcept>
#include <utility>

class refusal : public std::runtime_error {
public:
    refusal(QString message, QString focus = {})
        : std::runtime_error(message.toStdString()), message_(std::move(message)), focus_(std::move(focus)) {}

    // The text shown to the user.
    const QString& message() const { return message_; }
    // The object name of the control to focus ('' when none).
    const QString& focus() const { return focus_; }

private:
    QString message_;
    QString focus_;
};
