/*
 * Turns a person result into fax, SMS or e-mail recipients and hands that list from one screen to
 * another inside the program. recipients_of builds the list, put stores it under its channel, and
 * take moves it out and leaves the slot empty. The hand-over methods share one mutex.
 */
#include "masterdata/persons/person_recipients.h"

#include <QMutex>

namespace masterdata::persons {

namespace {
QMutex handover_lock;
}

QString channel_right(channel ch) {
    switch (ch) {
        case channel::fax:
            return QStringLiteral("MENU_AMKAN_FAX");
        case channel::sms:
            return QStringLiteral("MENU_AMKAN_SMS");
        case channel::email:
            return QStringLiteral("MENU_AMKAN_EMAIL");
    }
    return {};
}

QString channel_screen(channel ch) {
    switch (ch) {
        case channel::fax:
            return QStringLiteral("fax_form");
        case channel::sms:
            return QStringLiteral("sms_form");
        case channel::email:
            return QStringLiteral("email_form");
    }
    return {};
}

std::vector<recipient> recipients_of(const db::row_set& rows, channel ch) {
    std::vector<recipient> out;
    // A column absent from the result reads as empty text, so a result without `e_mail` yields no
    // e-mail recipients instead of failing.
    const auto text = [&](int row, const char* col) {
        const QString c = QString::fromLatin1(col);
        return rows.has_column(c) ? rows.value_at(row, c).toString() : QString();
    };
    for (int i = 0; i < rows.record_count(); ++i) {
        // For fax, `fax2` alone decides whether the person is listed.
        const QString key = ch == channel::fax   ? text(i, "fax2")
                            : ch == channel::sms ? text(i, "mobile")
                                                 : text(i, "e_mail");
        if (key.isEmpty()) continue;
        recipient r;
        r.serial = text(i, "serial").trimmed();
        r.name = text(i, "laghab").trimmed() + QLatin1Char(' ') + text(i, "name").trimmed() + QLatin1Char(' ') +
                 text(i, "family").trimmed();
        // Parts "021", "5550" and "12" give "0215550,12"; the comma stays when `fax3` is empty.
        if (ch == channel::fax)
            r.address =
                text(i, "fax1").trimmed() + text(i, "fax2").trimmed() + QLatin1Char(',') + text(i, "fax3").trimmed();
        else
            r.address = key.trimmed();
        out.push_back(std::move(r));
    }
    return out;
}

recipient_handover& recipient_handover::instance() {
    static recipient_handover h;
    return h;
}

void recipient_handover::put(channel ch, std::vector<recipient> list) {
    QMutexLocker lock(&handover_lock);
    lists_[int(ch)] = std::move(list);
    // Kept apart from the list, so an empty list that was put still counts as waiting.
    set_[int(ch)] = true;
}

std::vector<recipient> recipient_handover::take(channel ch) {
    QMutexLocker lock(&handover_lock);
    std::vector<recipient> out = std::move(lists_[int(ch)]);
    // A moved-from vector has no guaranteed content, hence the explicit clear.
    lists_[int(ch)].clear();
    set_[int(ch)] = false;
    return out;
}

bool recipient_handover::waiting(channel ch) const {
    QMutexLocker lock(&handover_lock);
    return set_[int(ch)];
}

}  // namespace masterdata::persons
