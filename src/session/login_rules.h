#pragma once

#include <QString>

namespace session {

// The login dialog's press counter: 1 when the dialog loads; a counted press at 5 ends the
// program, any other raises it by one. Four presses do work, the fifth ends the program.
class press_counter {
public:
    // Counts one press; false means the program ends now.
    bool press() {
        if (count_ == 5) return false;
        ++count_;
        return true;
    }
    int count() const { return count_; }

private:
    int count_ = 1;
};

// The date-format check: the current date written in the system's short date format must
// contain "/". `short_date` is that text.
bool date_format_ok(const QString& short_date);

// The keyboard check's result from the character that the ";" key gives in the Persian layout:
// "دارد" for the Arabic kaf, "ندارد" for the Persian keheh, else the empty text.
QString keyboard_check_result(const QString& typed);

// The texts of the login and of the session changes, exactly as the user sees them.
namespace messages {
QString connection_failure();
QString date_format(const QString& short_date);
QString wrong_password();
QString disabled_user();
QString server_file_missing(const QString& program_folder);
QString no_company_name();
QString year_missing();
QString year_exists();
QString no_user_with_password();
QString new_year_entered();
QString password_not_valid();
QString company_changed();
QString invalid_code();
}  // namespace messages

}  // namespace session
