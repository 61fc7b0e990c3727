/*
 * Describes each kind of office item as one detail_kind record: its tables, number codes, fields,
 * histories and message texts. build() makes the records once, starting from letter(), file_item()
 * or an earlier record and then setting what differs. Records are looked up by screen name, and
 * the list does not change afterwards, so a pointer into it can be kept. The values also steer the
 * form's layout: frame numbers, payslip, letter_body, page_kind, reply_file_kind and
 * referred_file_kind decide which tabs, columns and boxes appear.
 */
#include "office/details/detail_kinds.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

using L = detail_field::lookup;

// Captions are Persian text and are decoded from UTF-8, while column and box names are plain
// Latin. The closing false is the check flag, which tick() turns on. No frame number is given
// here; in_frames() sets it for the letters that use frames.
detail_field f(const char* column, const char* box, const char* caption, L how = L::plain, const char* fallback = "") {
    return {QString::fromLatin1(column), QString::fromLatin1(box), u(caption), how, QString::fromLatin1(fallback), false};
}
detail_field tick(const char* column, const char* box, const char* caption) {
    detail_field x = f(column, box, caption);
    x.check = true;
    return x;
}

// The kind is needed where one table serves several sorts of item: dabir_auto_arja is used with
// 11, 5, 4, 10 and 6. The letters' own tables pass -1 instead.
history_source hist(const char* grid, const char* table, int kind, bool times, int note_no, const char* date_caption) {
    return {QString::fromLatin1(grid), QString::fromLatin1(table), kind, times, note_no, u(date_caption)};
}

// The letter forms group their fields in four frames: the register, the correspondents, the
// letter itself, its archive and placing.
int letter_frame(const QString& box) {
    // The numbers are also positions: the form puts frame 1 in the first column and frame 4 in the
    // last.
    static const std::pair<const char*, int> frames[] = {
        {"mdaftar_num", 1},   {"mdaftar_date", 1},  {"mnameh_num", 1},   {"mnameh_date", 1},    {"mpeavast", 1},
        {"faras_list", 2},    {"gir_list", 2},      {"mvahead_faras", 2}, {"mvahead_gir", 2},    {"mmozoh", 3},
        {"maghdam", 3},       {"mbatel", 3},        {"mmorsal", 3},      {"mnameh", 3},         {"mtabag", 3},
        {"molaviat", 3},      {"mbaygan", 4},       {"mbaygan_date", 4}, {"mbaygan_place", 4},  {"center_list", 4},
        {"projeh_list", 4},   {"mattach", 4}};
    for (const auto& [name, frame] : frames)
        if (box == QLatin1StringView(name)) return frame;
    // A box missing from the table gets 0, which has no column in a framed form. A new field for
    // the framed letters therefore needs an entry above as well.
    return 0;
}

// One frame number above 0 is enough to switch the whole form to frames, so lists that do not pass
// through here are laid out two fields a row. It has to come last, after external_fields() has
// replaced fields, because a replaced field has lost its frame.
std::vector<detail_field> in_frames(std::vector<detail_field> v) {
    for (detail_field& x : v) x.frame = letter_frame(x.box);
    return v;
}

// The fields of the internal letters.
std::vector<detail_field> internal_fields() {
    // Within a frame the fields appear in the order of this list. The mbaygan tick must be
    // followed directly by mbaygan_date, as the form joins the two in one row only when they are
    // neighbours; the six fields of frame 4 thus take five rows.
    return {f("daftar_num", "mdaftar_num", "رديف دفتر"),
            f("daftar_date", "mdaftar_date", "تاريخ ثبت"),
            f("nameh_num", "mnameh_num", "شماره نامه"),
            f("nameh_date", "mnameh_date", "تاريخ نامه "),
            f("peavast", "mpeavast", "پيوست"),
            f("name_faras", "faras_list", "نام فرستنده"),
            f("name_gir", "gir_list", " نام گيرنده"),
            f("vahead_faras", "mvahead_faras", "واحد فرستنده"),
            f("vahead_gir", "mvahead_gir", "واحد گيرنده"),
            f("mozoh", "mmozoh", "موضوع"),
            tick("batel", "mbatel", "باطل شده"),
            f("morsal", "mmorsal", "فرم مرسله"),
            f("nameh", "mnameh", "نوع"),
            f("tabag", "mtabag", "طبقه بندي "),
            f("olaviat", "molaviat", "الويت"),
            tick("baygan", "mbaygan", "نامه بايگاني شده"),
            f("baygan_date", "mbaygan_date", "تاريخ بايگاني"),
            f("baygan_place", "mbaygan_place", "محل بايگاني"),
            f("center", "center_list", "مركز", L::centre),
            f("projeh", "projeh_list", "پروژه", L::project),
            f("attach", "mattach", "ملاحظات")};
}

// The incoming and outgoing letters: no second unit box, the acting person, the sender and the
// recipient by person.
std::vector<detail_field> external_fields(bool incoming) {
    // Works on the internal list, so a change there reaches these letters too. One unit box is
    // dropped and maghdam is added, so 21 fields come out again.
    std::vector<detail_field> v = internal_fields();
    std::vector<detail_field> out;
    for (detail_field& x : v) {
        if (incoming && x.box == u"mvahead_faras") continue;
        if (!incoming && x.box == u"mvahead_gir") continue;
        // The whole field is replaced, with a new column, caption and lookup, but the box name
        // stays the same because the frame is chosen by it. Only one side gets a fallback column:
        // the recipient of an incoming letter, name_gir, and the sender of an outgoing one,
        // name_faras.
        if (x.box == u"faras_list") {
            x = incoming ? f("faras", "faras_list", "فرستنده", L::person)
                         : f("faras", "faras_list", "فرستنده", L::person_or_text, "name_faras");
        } else if (x.box == u"gir_list") {
            x = incoming ? f("gir", "gir_list", " نام گيرنده", L::person_or_text, "name_gir")
                         : f("gir", "gir_list", " نام گيرنده", L::person);
        }
        out.push_back(x);
        // Added right behind the subject, so that it stands directly below it in frame 3.
        if (x.box == u"mmozoh") out.push_back(f("aghdam", "maghdam", "اقدام کننده"));
    }
    return out;
}

std::vector<detail_field> file_fields() {
    return {f("serial", "mserial", "سريال"), f("date", "mdate", "تاريخ"), f("mozoh", "mmozoh", "موضوع"),
            f("attach", "mattach", "ملاحظات"), tick("batel", "mbatel", "باطل شده")};
}

// The start shared by the letters and the draft, which lie in one table and are told apart by
// sanad_kind: 3 internal, 1 incoming, 2 outgoing, 5 draft. Kind 4 in that table belongs to the
// archive, which does not start from here.
detail_kind letter(const char* screen, const char* caption, int inbox, int sanad_kind) {
    detail_kind k;
    k.screen = QString::fromLatin1(screen);
    k.caption = u(caption);
    k.inbox_kind = inbox;
    k.item_table = QStringLiteral("dabir_sanad");
    k.item_key = QStringLiteral("daftar_num");
    k.item_kind = sanad_kind;
    k.answer_amal = u("پاسخ ارجاع");
    k.answer_from = u(" ارجاع شده از ");
    return k;
}

// The start for items whose answers and referrals go through the shared table dabir_auto_arja. The
// caller still has to give the item table, and also answered_kind and referral_kind, since that
// table holds more than one kind.
detail_kind file_item(const char* screen, const char* caption, int inbox) {
    detail_kind k;
    k.screen = QString::fromLatin1(screen);
    k.caption = u(caption);
    k.inbox_kind = inbox;
    k.item_key = QStringLiteral("serial");
    k.answer_amal = u("پاسخ ارجاع");
    k.answer_from = u(" ارجاع شده از ");
    k.refers_on = true;
    k.own_notes = true;
    k.picture_box = true;
    k.empty_answer_blank = true;
    k.answered_table = QStringLiteral("dabir_auto_arja");
    k.referral_table = QStringLiteral("dabir_auto_arja");
    return k;
}

std::vector<detail_kind> build() {
    std::vector<detail_kind> v;

    detail_kind arja = letter("dabir_auto_sanad_nameh_int_arja", "جزئيات فايل نامه داخلي & اتوماسيون اداري", 3, 3);
    arja.fields = in_frames(internal_fields());
    arja.page_kind = 24;
    arja.file_kind = 3;
    // Each entry becomes a tab of its own on this form, and the grid name SSDBGrid3 is what gives
    // the second one its caption for copies.
    arja.history = {hist("SSDBGrid2", "dabir_arja_int", -1, true, 2, "تاريخ ارجاع"),
                    hist("SSDBGrid3", "dabir_copy_int", -1, false, 3, "تاريخ ارسال")};
    arja.note_kind = 3;
    arja.right_column = QStringLiteral("arja_nameh_int");
    arja.refers_on = true;
    arja.list_kind_text = u("نامه داخلي");
    arja.seen_phrase = u(" نامه داخلي به شماره رديف دفتر ");
    arja.answered_table = QStringLiteral("dabir_arja_int");
    arja.referral_table = QStringLiteral("dabir_arja_int");
    arja.new_inbox_kind = 3;
    arja.new_inbox_status = QStringLiteral("1");
    arja.naming = answer_naming::register_number;
    arja.answer_prefix = u("نامه داخلي به رديف دفتر ");
    arja.referral_log = u(" نامه داخلي به شماره رديف دفتر ");
    arja.answer_log = u(" نامه داخلي به شماره رديف دفتر ");
    v.push_back(arja);

    // The list already holds its own copy of arja, so these changes touch the new record alone.
    // All that concerns referring on has to be cleared here, or it would be carried over. The rest
    // stays as in arja, including inbox kind 3, so only the screen name tells the two records
    // apart.
    detail_kind copy = arja;
    copy.screen = QStringLiteral("dabir_auto_sanad_nameh_int_copy");
    copy.history = {hist("SSDBGrid2", "dabir_arja_int", -1, false, 2, "تاريخ ارجاع"),
                    hist("SSDBGrid3", "dabir_copy_int", -1, false, 3, "تاريخ ارسال")};
    copy.refers_on = false;
    copy.list_kind_text.clear();
    copy.answered_table = QStringLiteral("dabir_copy_int");
    copy.referral_table.clear();
    copy.new_inbox_kind = 0;
    copy.new_inbox_status.clear();
    // This is the same note number that the dabir_copy_int history above uses, and answers go to
    // that table too.
    copy.note_no = 3;
    copy.answer_amal = u("پاسخ رونوشت");
    copy.referral_log.clear();
    v.push_back(copy);

    detail_kind in = letter("dabir_auto_sanad_nameh_in", "جزئيات فايل نامه وارده & اتوماسيون اداري", 1, 1);
    in.fields = in_frames(external_fields(true));
    in.page_kind = 21;
    in.file_kind = 1;
    in.history = {hist("SSDBGrid2", "dabir_arja", -1, true, 2, "تاريخ ارجاع")};
    in.note_kind = 1;
    in.right_column = QStringLiteral("arja_nameh_in");
    in.refers_on = true;
    in.list_kind_text = u("نامه وارده");
    in.seen_phrase = u(" نامه وارده به شماره رديف دفتر ");
    in.answered_table = QStringLiteral("dabir_arja");
    in.referral_table = QStringLiteral("dabir_arja");
    in.new_inbox_kind = 1;
    in.naming = answer_naming::register_number;
    in.answer_prefix = u("نامه وارده به رديف دفتر ");
    in.referral_log = u(" نامه وارده به شماره رديف دفتر ");
    in.answer_log = u(" نامه وارده به شماره دفتر ");
    v.push_back(in);

    // Unlike the incoming letter this one does not turn refers_on on and names no referral table.
    // Its answers go to dabir_copy, the table its history is read from.
    detail_kind out = letter("dabir_auto_sanad_nameh_out", "جزئيات فايل نامه صادره & اتوماسيون اداري", 2, 2);
    out.fields = in_frames(external_fields(false));
    out.page_kind = 22;
    out.file_kind = 2;
    out.history = {hist("SSDBGrid2", "dabir_copy", -1, true, 2, "تاريخ ارسال")};
    out.note_kind = 2;
    out.right_column = QStringLiteral("arja_nameh_out");
    out.seen_phrase = u(" نامه صادره به شماره رديف دفتر ");
    out.answered_table = QStringLiteral("dabir_copy");
    out.naming = answer_naming::register_number;
    out.answer_prefix = u("نامه صادره به رديف دفتر ");
    out.answer_amal = u("پاسخ رونوشت");
    out.answer_log = u(" نامه صادره به شماره رديف دفتر ");
    out.answer_from = u(" ارسال شده از ");
    v.push_back(out);

    // The inbox numbers this kind 12, but its notes, history, answers and referrals use 11. The
    // two numberings are separate and must not be brought into line.
    detail_kind draft = letter("dabir_auto_sanad_nameh", "جزئيات فايل تحرير نامه & اتوماسيون اداري", 12, 5);
    // These fields get no frames, so the ten of them fill five rows of two. With no mbaygan tick
    // before it, the archive date is an ordinary field with its own label.
    draft.fields = {f("nameh_num", "mnameh_num", "شماره نامه"),   f("daftar_num", "mdaftar_num", "سريال"),
                    f("daftar_date", "mdaftar_date", "تاريخ"),    f("mozoh", "mmozoh", "موضوع"),
                    tick("batel", "mbatel", "باطل شده"),          f("tabag", "mtabag", "طبقه بندي"),
                    f("name_gir", "mname_gir", "گيرنده"),        f("baygan_date", "mbaygan_date", "تاريخ بايگاني"),
                    f("baygan_place", "mbaygan_place", "محل بايگاني"), f("attach", "mattach", "ملاحظات")};
    // Replaces the pictures and files tabs by one tab with the button that opens the letter.
    draft.letter_body = true;
    draft.history = {hist("SSDBGrid2", "dabir_auto_arja", 11, true, 2, "تاريخ ارجاع")};
    draft.note_kind = 11;
    draft.right_column = QStringLiteral("arja_nameh");
    draft.own_notes = true;
    draft.picture_box = true;
    draft.refers_on = true;
    draft.list_kind_text = u("مديريت تحرير نامه");
    draft.seen_phrase = u("مديريت تحرير نامه به شماره سند ");
    draft.answered_table = QStringLiteral("dabir_auto_arja");
    draft.answered_kind = 11;
    draft.referral_table = QStringLiteral("dabir_auto_arja");
    draft.referral_kind = 11;
    draft.new_inbox_kind = 12;
    draft.empty_answer_blank = true;
    draft.answer_prefix = u("فايل مديريت تحرير نامه به شماره سريال ");
    draft.referral_log = u(" مديريت تحرير نامه به شماره سند ");
    draft.answer_log = u(" مديريت تحرير نامه به شماره سند ");
    v.push_back(draft);

    detail_kind car = file_item("dabir_auto_sanad_car", "جزئيات فايل گردش كار & اتوماسيون اداري", 5);
    car.item_table = QStringLiteral("dabir_auto_car");
    car.fields = {f("attach", "mattach", "ملاحظات"), tick("batel", "mbatel", "باطل شده")};
    car.page_kind = 56;
    car.file_kind = 5;
    // A number above 0 turns on the workflow layout: the item's files move to the first tab and
    // the files tab takes the reply's files.
    car.reply_file_kind = 6;
    car.history = {hist("SSDBGrid2", "dabir_auto_arja", 5, true, 2, "تاريخ ارجاع")};
    car.note_kind = 5;
    car.right_column = QStringLiteral("arja_car");
    car.list_kind_text = u("مديريت گردش کار");
    car.seen_phrase = u(" مديريت گردش كار به شماره سند ");
    car.answered_kind = 5;
    car.referral_kind = 5;
    car.new_inbox_kind = 5;
    car.naming = answer_naming::workflow;
    car.answer_prefix = u("فايل گردش کار با توضيحات ");
    car.referral_log = u(" فايل گردش کار به شماره سند ");
    car.answer_log = u(" فايل گردش كار به شماره سند ");
    v.push_back(car);

    // Starts as a file item but lies in the letters' table, so the key set by file_item() is
    // replaced and a kind number is added.
    detail_kind baygan = file_item("dabir_auto_sanad_baygan", "جزئيات فايل بايگاني و آرشيو & اتوماسيون اداري", 4);
    baygan.item_table = QStringLiteral("dabir_sanad");
    baygan.item_key = QStringLiteral("daftar_num");
    baygan.item_kind = 4;
    baygan.fields = {f("daftar_num", "mdaftar_num", "سريال"),      f("daftar_date", "mdaftar_date", "تاريخ"),
                     f("name_gir", "mname_gir", "عنوان"),          f("tabag", "mtabag", "طبقه بندي"),
                     f("mozoh", "mmozoh", "موضوع"),               f("olaviat", "molaviat", "گروه بندي"),
                     f("baygan_place", "mbaygan_place", "محل بايگاني"), f("baygan_date", "mbaygan_date", "تاريخ بايگاني"),
                     f("attach", "mattach", "ملاحظات"),           tick("batel", "mbatel", "باطل شده")};
    baygan.page_kind = 55;
    baygan.file_kind = 4;
    baygan.history = {hist("SSDBGrid2", "dabir_auto_arja", 4, true, 2, "تاريخ ارجاع")};
    baygan.note_kind = 4;
    baygan.right_column = QStringLiteral("arja_baygan");
    baygan.list_kind_text = u("بايگاني و آرشيو");
    baygan.seen_phrase = u(" بايگاني و آرشيو به شماره سند ");
    baygan.answered_kind = 4;
    baygan.referral_kind = 4;
    baygan.new_inbox_kind = 4;
    baygan.naming = answer_naming::archive;
    baygan.answer_prefix = u("فايل بايگاني و آرشيو به شماره سريال ");
    baygan.referral_log = u(" بايگاني و آرشيو به شماره سند ");
    baygan.answer_log = u(" بايگاني و آرشيو به شماره سند ");
    baygan.needs_action = true;
    v.push_back(baygan);

    // No page_kind is given, so the form has no pictures tab. The referred_file_kind gives its
    // file list the answer and selection columns.
    detail_kind email = file_item("dabir_auto_sanad_email", "جزئيات فايل مديريت ايميل & اتوماسيون اداري", 10);
    email.item_table = QStringLiteral("dabir_auto_email");
    email.fields = file_fields();
    email.file_kind = 10;
    email.referred_file_kind = 10;
    email.history = {hist("SSDBGrid2", "dabir_auto_arja", 10, true, 2, "تاريخ ارجاع")};
    email.note_kind = 7;
    email.right_column = QStringLiteral("arja_email");
    email.list_kind_text = u("مديريت ايميل");
    email.seen_phrase = u(" مديريت ايميل به شماره سند ");
    email.answered_kind = 10;
    email.referral_kind = 10;
    email.new_inbox_kind = 10;
    email.answer_prefix = u("فايل مديريت ايميل به شماره سريال ");
    email.referral_log = u(" مديريت ايميل به شماره سند ");
    email.answer_log = u(" مديريت ايميل به شماره سند ");
    v.push_back(email);

    // Everything that names e-mail or carries its numbers has to be set again here, or the fax
    // form would work on e-mail records; fields, key and flags are kept. The numbers do not run in
    // step: file_kind is 7 while referred_file_kind and note_kind are 6.
    detail_kind fax = email;
    fax.screen = QStringLiteral("dabir_auto_sanad_fax");
    fax.caption = u("جزئيات فايل مديريت فكس & اتوماسيون اداري");
    fax.inbox_kind = 6;
    fax.item_table = QStringLiteral("dabir_auto_fax");
    fax.file_kind = 7;
    fax.referred_file_kind = 6;
    fax.history = {hist("SSDBGrid2", "dabir_auto_arja", 6, true, 2, "تاريخ ارجاع")};
    fax.note_kind = 6;
    fax.right_column = QStringLiteral("arja_fax");
    fax.list_kind_text = u("مديريت فکس");
    fax.seen_phrase = u("مديريت فکس به شماره سند ");
    fax.answered_kind = 6;
    fax.referral_kind = 6;
    fax.new_inbox_kind = 6;
    fax.answer_prefix = u("فايل مديريت فکس به شماره سريال ");
    fax.referral_log = u(" مديريت فكس به شماره سند ");
    fax.answer_log = u(" مديريت فكس به شماره سند ");
    v.push_back(fax);

    // Starts from an empty record because a payslip has no fields, history or item table of its
    // own. The payslip flag alone picks its layout, and notes is turned off so that the signature
    // and recording buttons are not made.
    detail_kind fish;
    fish.screen = QStringLiteral("dabir_auto_sanad_fish");
    fish.caption = u("جزئيات فايل فيش حقوق & اتوماسيون اداري");
    fish.inbox_kind = 11;
    fish.payslip = true;
    fish.notes = false;
    fish.answer_amal = u("رويت شد");
    fish.answer_log = u(" فيش حقوق ");
    fish.answer_from = u(" فرستاده شده از ");
    v.push_back(fish);
    return v;
}

}  // namespace

// The list is built on the first call and then kept to the end of the program, so references and
// pointers to its records stay valid.
const std::vector<detail_kind>& detail_kinds() {
    static const std::vector<detail_kind> all = build();
    return all;
}

// Gives null for a screen that has no record, which the caller must be ready for.
const detail_kind* detail_kind_of(const QString& screen) {
    for (const detail_kind& k : detail_kinds())
        if (k.screen == screen) return &k;
    return nullptr;
}

// A number that is not negative gets a leading blank where the minus sign would stand: 5 becomes "
// 5", 0 becomes " 0" and -5 stays "-5". The blank counts when such texts are compared.
QString held_number(qint64 n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

}  // namespace office
