/*
 * Gives the pro-forma screens their Persian wording as inline constants, so the files that include
 * it share one object per text. Some entries are whole sentences for a prompt or a notice; others
 * are pieces that make sense once a serial, a date or a file name stands between them. Most pieces
 * carry their own blanks at the ends, which keep a joined value from touching the words. Trimming
 * or rewording one piece therefore changes how the whole sentence reads.
 */
#pragma once

// The messages of the pro-forma's save, delete and conversion into invoices, as the user sees them.

#include <QString>

namespace sales::proforma_texts {

inline const QString no_right =
    QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
// The three save refusals name the document already issued from this one: a sale invoice, a
// purchase request or a goods request. The three delete refusals further down share the first half
// and differ in the ending, "delete" instead of "update", so a rewording belongs in both members
// of a pair.
inline const QString save_invoice_linked =
    QStringLiteral("فاکتور فروش مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
inline const QString save_request_linked =
    QStringLiteral("درخواست خريد مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
inline const QString save_goods_request_linked =
    QStringLiteral("درخواست کالا مرتبط با اين سند صادر شده است .... بروز آوري امكان پذير نيست");
inline const QString delete_invoice_linked =
    QStringLiteral("فاکتور فروش مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست");
inline const QString delete_request_linked =
    QStringLiteral("درخواست خريد مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست");
inline const QString delete_goods_request_linked =
    QStringLiteral("درخواست کالا مرتبط با اين سند صادر شده است .... حذف امكان پذير نيست");
inline const QString final_no_save =
    QStringLiteral("سند قطعي شده ميباشد .... ثبت امكان پذير نيست");
inline const QString final_no_delete =
    QStringLiteral("سند قطعي شده ميباشد ..... حذف امكان پذير نيست");
// Refuses the deletion of a controlled document. The matching refusal to store is
// picture_controlled, which has the same first half with blanks around it.
inline const QString controlled_no_delete =
    QStringLiteral("سند تاييد كنترل شده است .... حذف امكان پذير نيست");
// The change check of the pictures.
inline const QString picture_final =
    QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString picture_controlled =
    QStringLiteral(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست ");
// Ends as a question: the answer decides whether what is on the screen is stored as a new
// document. It needs a yes-or-no prompt, while changed_by_others states the same loss and offers
// nothing.
inline const QString deleted_by_others =
    QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه");
// Tells the user that the serial number goes down by one and that other users must have left the
// document's screen beforehand, so it is of use before the deletion, not after it.
inline const QString delete_warning =
    QStringLiteral("توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه سند خارج شده باشند");
inline const QString delete_whole =
    QStringLiteral("سند بطور كامل حذف ميگردد ..... ادامه");
// Ends in the word "number" with no blank after it, unlike issued_invoice, so whoever appends a
// serial has to add the blank.
inline const QString audit_proforma =
    QStringLiteral("پيش فاكتور فروش به شماره");
inline const QString no_data =
    QStringLiteral(" اطلاعاتي وجود ندارد ");
inline const QString cancelled =
    QStringLiteral(" پيش فاكتور فروش باطل شده ميباشد ");
inline const QString not_final =
    QStringLiteral(" پيش فاكتور فروش غير قطعي ميباشد ");
inline const QString no_warehouse =
    QStringLiteral(" انبار وارد نشده است ");
inline const QString no_centre =
    QStringLiteral(" مرکز فروش وارد نشده است ");
inline const QString conversion_refused =
    QStringLiteral(" صدور فاكتور فروش امكان پذير نميباشد شماره سريال ");
inline const QString issued_invoice =
    QStringLiteral(" صدور فاکتور فروش به سريال ");
// Continues issued_invoice: with invoice 310 and pro-forma 42 the two read "issue of sale invoice
// with serial 310 from sale pro-forma with serial 42". Swapped numbers would still read well and
// be wrong.
inline const QString from_proforma =
    QStringLiteral(" از پيش فاكتور فروش به سريال ");
// A pro-forma that is no longer stored as it was read (deleted, moved or changed by another user).
inline const QString changed_by_others = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");
// The invoice's "in or out" text and the audit action of an invoice issued from a pro-forma.
inline const QString sale_in_out = QStringLiteral("فروش ");
inline const QString issue = QStringLiteral("صدور");

// Finalising by a range of dates or serials.
inline const QString range_dates_reversed = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ");
// Speaks of a start greater than the end. A range from 40 to 40 is not reversed; it names a single
// document.
inline const QString range_serials_reversed = QStringLiteral(" خطا : سريال ابتدا از سريال انتها بزرگتر است ");
inline const QString please_correct = QStringLiteral(" لطفا تصحيح نماييد ");
inline const QString finalise_action = QStringLiteral("قطعي");
inline const QString finalise_audit = QStringLiteral("قطعي نمودن");
inline const QString finalise_from_date = QStringLiteral(" پيش فاكتورهاي فروش از تاريخ ");
inline const QString finalise_to_date = QStringLiteral(" تا تاريخ ");
// Pairs with finalise_to_serial, as in "from serial 40 to serial 55"; the date pair above is built
// the same way.
inline const QString finalise_from_serial = QStringLiteral(" پيش فاكتورهاي فروش از سريال ");
inline const QString finalise_to_serial = QStringLiteral(" تا سريال ");
inline const QString finalised = QStringLiteral(" قطعي نمودن انجام گرديد ");
// Conversion into goods requests.
inline const QString goods_request_refused = QStringLiteral(" صدور درخواست کالا امكان پذير نميباشد شماره سريال ");
inline const QString are_you_sure = QStringLiteral(" آيا شما مطمئن هستيد.... ");
inline const QString goods_request_issued = QStringLiteral(" درخواست کالا در انبارداري صادر گرديد ");
inline const QString goods_request_audit = QStringLiteral(" صدور درخواست کالا در انبارداري به سريال ");
inline const QString transfer_action = QStringLiteral("انتقال");

// Exchange files.
inline const QString export_nothing = QStringLiteral(" سندي مشخص نشده است ... ");
// Same words as export_nothing but with other dots and blanks, so the two are not equal as
// strings.
inline const QString import_nothing = QStringLiteral(" سندي مشخص نشده است ....  ");
inline const QString copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
inline const QString export_confirm = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString files_of = QStringLiteral(" فايلهاي ");
inline const QString files_saved = QStringLiteral(" ذخيره شدند ");
inline const QString choose_folder = QStringLiteral("لطفا محل را مشخص نماييد");
inline const QString no_path = QStringLiteral(" مسير مشخص نشده است ....  ");
// The file's name goes between this piece and file_missing_after. This one has no blank at its
// end, so the name needs one in front.
inline const QString file_missing_before = QStringLiteral(" در مسير مشخص شده  فايل");
inline const QString file_missing_after = QStringLiteral(" وجود ندارد ");
// A file that is not a row-set file, or not one of pro-formas (the system's own wording).
inline const QString file_unreadable = QStringLiteral(" قابل خواندن نيست و اطلاعاتي منتقل نگرديد ");
// A file with columns its table lacks, or (unit serials, terms, additions) without some of them.
inline const QString columns_not_in_table =
    QStringLiteral(" ستونهايي دارد كه در بانك اطلاعاتي نيستند ، انتقال امکان پذير نيست : ");
inline const QString columns_not_in_file =
    QStringLiteral(" ستونهايي از بانك اطلاعاتي را ندارد ، انتقال امکان پذير نيست : ");
inline const QString file_foreign = QStringLiteral(" فايل اطلاعات پيش فاکتور نيست و اطلاعاتي منتقل نگرديد ");
inline const QString file_word = QStringLiteral(" فايل ");
// Takes the document's number after it and lines_missing_end behind that, which turns the finding
// into a refusal.
inline const QString lines_missing = QStringLiteral(" رديفهاي سند شماره ");
inline const QString lines_missing_end = QStringLiteral(" وجود ندارد ، انتقال امکان پذير نيست ");
inline const QString unknown_buyer = QStringLiteral(" كد خريدار تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString unknown_agent = QStringLiteral(" كد نماينده فروش تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString unknown_item = QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد ");
// The first of three parts of one question: new documents do not replace the active company's
// data, they are added at its end, and does the user go on.
inline const QString import_confirm_1 = QStringLiteral(" توجه داشته باشيد اسناد جديد جايگزين اطلاعات شركت فعال نميگردد ");
inline const QString import_confirm_2 = QStringLiteral(" به انتهاي اطلاعات شركت فعال اضافه ميگردد ");
inline const QString import_confirm_3 = QStringLiteral(" ادامه ..... ");
inline const QString serial_before_transfer = QStringLiteral(" شماره سريال قبل از انتقال ");
inline const QString import_audit_from = QStringLiteral(" انتقال اسناد پيش فاکتور فروش از شماره ");
inline const QString import_audit_to = QStringLiteral(" تا شماره ");
inline const QString imported = QStringLiteral(" انتقال اسناد پيش فاکتورهاي فروش صورت پذيرفت ");

}  // namespace sales::proforma_texts
