#include "office/office_kinds.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

item_kind plain(int code, const char* text, const char* screen = "") {
    item_kind k;
    k.code = code;
    k.text = u(text);
    k.screen = u(screen);
    return k;
}

item_kind document(int code, const char* text, const char* screen, const char* table, QList<int> kinds,
                   const char* missing, const char* phrase, const char* right, const char* key = "serial") {
    item_kind k = plain(code, text, screen);
    k.review = true;
    k.check_table = u(table);
    k.check_kinds = std::move(kinds);
    k.check_key = u(key);
    k.missing_text = u(missing);
    k.missing_label = code == 13 ? u(" شماره پيگيري ") : u(" شماره سريال ");
    k.referral_phrase = u(phrase);
    k.right = u(right);
    return k;
}

const std::vector<item_kind>& kinds() {
    static const std::vector<item_kind> all = [] {
        std::vector<item_kind> v{
            plain(0, "پيام", "dabir_auto_sanad_payam"),
            plain(1, "نامه وارده", "dabir_auto_sanad_nameh_in"),
            plain(2, "نامه صادره", "dabir_auto_sanad_nameh_out"),
            plain(3, "نامه داخلي", "dabir_auto_sanad_nameh_int_arja"),
            plain(4, "بايگاني و آرشيو", "dabir_auto_sanad_baygan"),
            plain(5, "گردش كار", "dabir_auto_sanad_car"),
            plain(6, "مديريت فكس", "dabir_auto_sanad_fax"),
            plain(7, "مديريت پيام", "dabir_auto_sanad_payam"),
            plain(9, "دفتر يادداشت"),
            plain(10, "مديريت ايميل", "dabir_auto_sanad_email"),
            plain(11, "فيش حقوق", "dabir_auto_sanad_fish"),
            plain(12, "تحرير نامه", "dabir_auto_sanad_nameh"),
            document(13, "سند حسابداري", "hasab_sanad_view", "hasab_sanad", {},
                     " اين شماره پيگيري سند حسابداري وجود ندارد ", " سند حسابداري به شماره پيگيري ",
                     "MENU_HASAB_SEND2AUTO", "paygir"),
            document(14, "دريافت نقدي", "nagad_sanad_res_nagad_view", "nagad_sanad", {1},
                     " اين شماره سريال دريافت نقدي وجود ندارد ", "دريافت نقدي به شماره سريال ",
                     "MENU_NAGAD_SEND2AUTO"),
            document(15, "پرداخت نقدي", "nagad_sanad_pay_nagad_view", "nagad_sanad", {2},
                     " اين شماره سريال پرداخت نقدي وجود ندارد ", " پرداخت نقدي به شماره سريال ",
                     "MENU_NAGAD_SEND2AUTO"),
            document(16, "دريافت چک", "nagad_sanad_res_check_view", "nagad_sanad", {3},
                     " اين شماره سريال دريافت چک وجود ندارد ", " دريافت چک به شماره سريال ",
                     "MENU_NAGAD_SEND2AUTO"),
            document(17, "پرداخت چک", "nagad_sanad_pay_check_view", "nagad_sanad", {4},
                     " اين شماره سريال پرداخت چک وجود ندارد ", " پرداخت چک به شماره سريال ",
                     "MENU_NAGAD_SEND2AUTO"),
            document(18, "رسيد انبار", "stock_resid_view", "stock_book", {1}, " اين شماره سريال رسيد انبار وجود ندارد ",
                     " رسيد انبار به شماره سريال ", "MENU_STOCK_SEND2AUTO"),
            document(19, "حواله انبار", "stock_haval_view", "stock_book", {2}, " اين شماره سريال حواله وجود ندارد ",
                     "حواله انبار به شماره سريال ", "MENU_STOCK_SEND2AUTO"),
            document(20, "درخواست کالا", "stock_request_view", "stock_request", {},
                     " اين شماره سريال درخواست وجود ندارد ", "درخواست کالا به شماره سريال ", "MENU_STOCK_SEND2AUTO"),
            document(21, "فاکتور خريد", "kharid_sanad_view", "sale_book", {2}, " اين شماره سريال خريد وجود ندارد ",
                     "فاکتور خريد به شماره سريال ", "MENU_KHARID_SEND2AUTO"),
            document(22, "مرجوع خريد", "kharid_return_view", "sale_book", {6, 8},
                     " اين شماره سريال مرجوع خريد وجود ندارد ", "مرجوع خريد به شماره سريال ", "MENU_KHARID_SEND2AUTO"),
            document(23, "درخواست خريد", "kharid_request_view", "kharid_request", {},
                     " اين شماره سريال درخواست خريد وجود ندارد ", "درخواست خريد به شماره سريال ",
                     "MENU_KHARID_SEND2AUTO"),
            document(24, "فاکتور فروش", "sale_sanad_view", "sale_book", {1}, " اين شماره سريال فروش وجود ندارد ",
                     " فاکتور فروش به شماره سريال ", "MENU_SALE_SEND2AUTO"),
            document(25, "مرجوع فروش", "sale_return_view", "sale_book", {5, 7},
                     " اين شماره سريال مرجوع فروش وجود ندارد ", " مرجوع فروش به شماره سريال ", "MENU_SALE_SEND2AUTO"),
            document(26, "درخواست خريد مشتري", "sale_request_view", "sale_request", {},
                     " اين شماره سريال درخواست خريد مشتري وجود ندارد ", " درخواست خريد مشتري به شماره سريال ",
                     "MENU_SALE_SEND2AUTO"),
            document(27, "پيش فاکتور", "sale_sanad_pish_view", "sale_book", {3},
                     " اين شماره سريال پيش فروش وجود ندارد ", "پيش فاکتور به شماره سريال ", "MENU_SALE_SEND2AUTO"),
            plain(28, "درخواست خدمات"),
            plain(29, "برگه خدمات"),
            plain(30, "قراردادها"),
        };
        // The two service kinds open nothing but may be referred.
        for (item_kind& k : v) {
            if (k.code == 28) k.referral_phrase = u(" درخواست خدمات به شماره سريال ");
            if (k.code == 29) k.referral_phrase = u(" برگه خدمات به شماره سريال ");
        }
        return v;
    }();
    return all;
}

}  // namespace

const item_kind* kind_of(int code) {
    for (const item_kind& k : kinds())
        if (k.code == code) return &k;
    return nullptr;
}

const item_kind* kind_of_text(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return nullptr;
    for (const item_kind& k : kinds())
        if (k.text == t) return &k;
    return nullptr;
}

QString kind_display(const QString& stored_no, bool received_list) {
    const QString t = stored_no.trimmed();
    bool ok = false;
    const int code = t.toInt(&ok);
    if (!ok || (code == 30 && !received_list)) return t;
    const item_kind* k = kind_of(code);
    return k ? k->text : t;
}

const QStringList& kind_filter_texts() {
    static const QStringList texts = [] {
        QStringList l;
        for (int code : {1, 2, 3, 4, 5, 6, 10, 7, 12, 11, 0, 9}) l << kind_of(code)->text;
        for (int code = 13; code <= 29; ++code) l << kind_of(code)->text;
        return l;
    }();
    return texts;
}

const QString& normal_priority() {
    static const QString t = u("عادي");
    return t;
}
const QString& urgent_priority() {
    static const QString t = u("فوري");
    return t;
}
const QString& for_information() {
    static const QString t = u("ارسال جهت اطلاع");
    return t;
}
const QString& empty_date() {
    static const QString t = QStringLiteral("    /  /  ");
    return t;
}
const QString& seen_text() {
    static const QString t = u("رويت شد");
    return t;
}
const QString& referred_status() {
    static const QString t = u("ارجاع شده");
    return t;
}

std::vector<int> month_cells(int month, int first_day) {
    std::vector<int> cells(42, 0);
    if (month < 1 || month > 12) return cells;
    static const int shift[] = {0, 3, 6, 9, 12, 15, 18, 20, 22, 24, 26, 28};
    int start = first_day;
    if (month > 1) {
        start = (first_day + shift[month - 1]) % 7;
        if (start == 0) start = 7;
    }
    const int length = month <= 6 ? 31 : 30;
    for (int d = 1; d <= length && start - 1 + d - 1 < 42; ++d) cells[size_t(start - 1 + d - 1)] = d;
    return cells;
}

}  // namespace office
