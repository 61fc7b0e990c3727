/*
 * Holds the Persian wording of the batch dialogs as inline constants, so the files that include it
 * share one object per text. Many are fragments, not whole messages: their leading and trailing
 * blanks keep words apart when a date, a serial or another fragment is joined on. Action words,
 * audit words and list entries carry no such blanks. The letter kaf occurs in both its Arabic and
 * its Persian form, so two texts that look alike on screen can still compare as different.
 */
#pragma once

// The words of the batch dialogs that finalise, lock, take back, renumber and move sales
// documents, as the user sees them.

#include <QString>

namespace sales::final_texts {

// Must stay above renumber_warning, as must are_you_sure: that text is joined from both when the
// program starts, and constants in one file are initialised in the order they are written.
inline const QString cr2 = QStringLiteral("\r\r");
inline const QString are_you_sure = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString dates_reversed = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ");
inline const QString serials_reversed = QStringLiteral(" خطا : سريال ابتدا از سريال انتها بزرگتر است ");
inline const QString please_correct = QStringLiteral(" لطفا تصحيح نماييد ");
inline const QString invalid_number =
    QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// Finalising.
inline const QString document_no = QStringLiteral(" سند شماره ");
// Reads on from document_no and a number, as in "document number 15, within the final documents,
// is not final". The words are the same as in renumber_phrase_serial, so a change of wording
// concerns both.
inline const QString left_behind = QStringLiteral(" در محدوده اسناد قطعي ، غير قطعي ميباشد ");
inline const QString cannot_finalise = QStringLiteral(" امکان قطعي نمودن وجود ندارد ");
inline const QString no_stock = QStringLiteral(" انبار وارد نشده است قطعي نمودن امكان پذير نيست شماره سريال ");
inline const QString no_center = QStringLiteral(" مركز فروش مشخص نشده است قطعي نمودن امكان پذير نيست شماره سريال ");
inline const QString finalise_action = QStringLiteral("قطعي");
inline const QString finalise_audit = QStringLiteral("قطعي نمودن");
inline const QString invoices_from_date = QStringLiteral(" فاكتورهاي فروش از تاريخ ");
inline const QString invoices_from_serial = QStringLiteral(" فاكتورهاي فروش از سريال ");
inline const QString to_date = QStringLiteral(" تا تاريخ ");
inline const QString to_serial = QStringLiteral(" تا سريال ");
inline const QString finalised = QStringLiteral(" قطعي نمودن انجام گرديد ");
// The progress windows of finalising and of renumbering, and what a stopped run says.
inline const QString finalise_progress = QStringLiteral(" قطعي نمودن اسناد ");
// Tells the user that nothing was saved, so it is true only where the whole stopped run has been
// undone.
inline const QString finalise_stopped = QStringLiteral(" قطعي نمودن متوقف گرديد و هيچ تغييري ذخيره نشد ");
inline const QString renumber_progress = QStringLiteral(" مرتب نمودن اسناد ");
inline const QString renumber_stopped = QStringLiteral(" مرتب نمودن متوقف گرديد و هيچ تغييري ذخيره نشد ");

// Renumbering by date.
inline const QString renumber_guard =
    QStringLiteral(" جهت مرتب و جابجا نمودن اسناد نبايد سند غير قطعي بين اسناد قطعي وجود داشته باشد ");
inline const QString renumber_phrase_date = QStringLiteral(" در محدوده اسناد قطعي ، سند غير قطعي ميباشد ");
inline const QString renumber_phrase_serial = QStringLiteral(" در محدوده اسناد قطعي ، غير قطعي ميباشد ");
inline const QString cannot_renumber = QStringLiteral(" امکان مرتب نمودن وجود ندارد ");
inline const QString renumber_warning =
    QStringLiteral(" توجه داشته باشيد جابجايي اسناد و تغيير ترتيب آنها بدون بازگشت ميباشد ") + cr2 +
    QStringLiteral(" حتما قبل از تاييد از اطلاعات جاري نسخه پشتيبان تهيه نماييد ") + cr2 + are_you_sure;
inline const QString renumber_audit = QStringLiteral("مرتب نمودن");
// Spelt with the Persian kaf, where invoices_from_date has the Arabic one; a search for either
// spelling misses the other.
inline const QString renumber_from_date = QStringLiteral(" فاکتورهاي فروش از تاريخ ");
inline const QString renumber_from_serial = QStringLiteral(" فاکتورهاي فروش از سريال ");
inline const QString renumbered = QStringLiteral(" جابجايي انجام شد ");

// The final-final lock.
inline const QString lock_action = QStringLiteral("قطعي نهايي");
inline const QString locked = QStringLiteral(" قطعي نهايي نمودن انجام گرديد ");

// Taking back.
inline const QString unfinal_action = QStringLiteral("غير قطعي");
inline const QString unfinal_audit = QStringLiteral("غير قطعي نمودن");
inline const QString unfinalised = QStringLiteral(" غير قطعي نمودن انجام گرديد ");
inline const QString range_from_date = QStringLiteral(" از تاريخ ");
inline const QString range_from_serial = QStringLiteral(" از سريال ");

// Moving.
inline const QString move_sure = QStringLiteral(" آيا مطمئن هستيد ..... ");
inline const QString move_no_serial = QStringLiteral(" شماره سريال فاكتور وارد نشده است ");
inline const QString move_serial_word = QStringLiteral(" شماره سريال فاکتور ");
inline const QString move_not_found = QStringLiteral(" وجود ندارد ");
inline const QString move_source_final = QStringLiteral(" سريال فاكتور");
inline const QString move_target_final = QStringLiteral(" سريال فاکتور");
inline const QString move_final_tail =
    QStringLiteral(" قطعي شده ميباشد .... جابجايي در بين اسناد قطعي امكان پذير نيست ");
inline const QString move_date_order = QStringLiteral(" خطا : كنترل ترتيب تاريخ صورت نگرفته است  ");
inline const QString move_audit = QStringLiteral("جابجايي");
inline const QString move_from = QStringLiteral(" از شماره سريال ");
inline const QString move_to = QStringLiteral(" به شماره سريال ");
inline const QString moved = QStringLiteral(" جابجايي انجام گرديد ");
inline const QString invoices_entry = QStringLiteral("فاكتورهاي فروش");
// Contains invoices_entry as its tail; a choice between the two has to test for equality.
inline const QString proformas_entry = QStringLiteral("پيش فاكتورهاي فروش");
inline const QString no_access = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");

}  // namespace sales::final_texts
