/*
 * Supplies the names, titles, labels and rights with which the shared sales dialogs and exchange
 * screens present purchases. Both functions build their record on the first call and then return
 * the same const object. Each record also points to the matching purchase book, so a dialog given
 * the words has the book with them.
 */
#include "purchase/kharid_final_screens.h"

#include "purchase/kharid_exchange.h"
#include "purchase/kharid_final_book.h"

namespace purchase {

namespace {

// Latin-1 turns each byte into one character, so this suits ASCII names only; a Persian text
// passed here would come out garbled, which is why those are written with QStringLiteral.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

const sales::final_screens& kharid_final_screens() {
    static const sales::final_screens w = [] {
        sales::final_screens x;
        // The book is a function-local static completed before this record is, so it is destroyed
        // after it and the pointer holds for the record's whole life.
        x.book = &kharid_final_book();
        // The purchase book writes out the same right as its own `update_right`; a rename has to
        // be made in both places.
        x.update_right = n("MENU_KHARID_UPDATEABLE");
        x.final_name = n("kharid_final");
        x.final_number_name = n("kharid_final_number");
        x.final_return_name = n("kharid_final_return");
        x.final_title = QStringLiteral("فرم قطعي نمودن فاكتورهاي خريد & خريد");
        x.final_return_title = QStringLiteral("فرم قطعي نمودن فاكتورهاي برگشتي خريد & خريد");
        x.from_date_label = QStringLiteral("فاكتورهاي خريد از تاريخ");
        x.from_serial_label = QStringLiteral("فاكتورهاي خريد از سريال");
        x.return_from_date_label = QStringLiteral("فاكتورهاي برگشتي خريد از تاريخ");
        x.sort_text = QStringLiteral("مرتب نمودن شماره سريال فاكتورهاي خريد غير قطعي با توجه به تاريخ ثبت آنها");
        // The invoice and return dialogs share one help page, so caption and name are set for both
        // at once.
        x.final_help_caption = x.return_help_caption = QStringLiteral(" فرم قطعي نمودن فاکتورهاي خريد & خريد");
        x.final_help_name = x.return_help_name = n("kharid_final");
        x.lock_name = n("kharid_final_final");
        x.lock_title = QStringLiteral("فرم قطعي نهايي نمودن فاكتورهاي خريد & خريد");
        x.lock_from_label = QStringLiteral("فاكتورهاي خريد از تاريخ");
        x.lock_to_label = QStringLiteral("تا تاريخ");
        x.lock_note1 = QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي شده اند قطعي نهايي ميگردند");
        x.lock_note2 = QStringLiteral("توجه داشته باشيد بعد از قطعي نهايي شدن امكان تغيير و حذف سند وجود نداشته و "
                                      "همچنين امكان غير قطعي نمودن آن نيز وجود ندارد");
        x.lock_help_caption = QStringLiteral(" فرم قطعي نهايي نمودن فاکتورهاي خريد & خريد");
        x.lock_help_name = n("kharid_final_final");
        x.unfinal_name = n("kharid_unfinal");
        x.unfinal_number_name = n("kharid_unfinal_number");
        x.unfinal_title = QStringLiteral(" فرم غير قطعي نمودن اسناد خريد & خريد");
        x.unfinal_heading = QStringLiteral("آخرين فاكتور قطعي شده");
        // Copied from the field set just above, so that both entries show the same heading; it has
        // to stay after that assignment.
        const QString heading = x.unfinal_heading;
        x.unfinal_entries = {
            {sales::unfinal_kind::invoices, QStringLiteral("فاكتورهاي خريد"), QStringLiteral("فاكتورهاي خريد"), heading,
             QStringLiteral("فاكتورهاي خريد از تاريخ"), QStringLiteral("فاكتورهاي خريد از سريال")},
            // Returns are taken back by dates only.
            {sales::unfinal_kind::returns, QStringLiteral("فاكتورهاي مرجوعي خريد"), QString(), heading,
             QStringLiteral("فاكتورهاي مرجوعي خريد از تاريخ"), QString()},
        };
        x.move_name = n("kharid_sanad_move");
        x.move_title = QStringLiteral("فرم جابجايي فاكتورهاي خريد & خريد ");
        x.move_source_label = QStringLiteral("شماره سريال فاكتور");
        x.move_target_label = QStringLiteral("به شماره سريال فاكتور");
        x.move_help_caption = QStringLiteral("فرم جابجايي فاکتورهاي خريد & خريد");
        x.move_help_name = n("kharid_sanad_move");
        x.move_kinds = false;
        return x;
    }();
    return w;
}

// The values go by position: the book, name and title of the export, name and title of the import,
// then the message that the transfer is done. The last five are all strings, so a swapped pair
// would still compile.
const sales::exchange_screens& kharid_exchange_screens() {
    static const sales::exchange_screens w{&kharid_exchange_book(), n("kharid_export"), QStringLiteral("انتقال اسناد  & خريد"),
                                           n("kharid_import"), QStringLiteral("دريافت اسناد  & خريد"),
                                           QStringLiteral(" انتقال اسناد فاکتورهاي خريد صورت پذيرفت ")};
    return w;
}

}  // namespace purchase
