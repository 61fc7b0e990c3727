/*
 * Maps a form number to the ordered layouts it opens, from a constant table built on first use.
 * Each entry holds one list of steps per chooser answer, and an entry without a chooser has a
 * single list. `plan_invoice_print` picks the list and drops the steps that do not fit the line
 * count or the print mode, while `invoice_set_capacity` reads the same list to tell how many lines
 * it holds. Both must choose the answer in the same way, or the capacity would describe a
 * different set than the one printed.
 */
#include "printing/invoice_print_registry.h"

#include <QSet>

namespace printing {

namespace {

// `num(2)` gives "sale_sanad_num2_REP".
QString num(int k) {
    return QStringLiteral("sale_sanad_num%1_REP").arg(k);
}
// `part(40, 2)` gives "sale_sanad_num40_2_REP", the second page of the set that `num(40)` begins.
QString part(int k, int page) {
    return QStringLiteral("sale_sanad_num%1_%2_REP").arg(k).arg(page);
}
invoice_step open(const QString& l, bool preview_only = false) {
    return {invoice_step::open, l, preview_only};
}
// A layout with its continuation pages: the second over 10 lines, the third over 20.
std::vector<invoice_step> set_of(int k) {
    return {open(num(k)), {invoice_step::over_10, part(k, 2)}, {invoice_step::over_20, part(k, 3)}};
}
std::vector<invoice_step> one(int k) {
    return {open(num(k))};
}

std::vector<invoice_entry> make_table() {
    std::vector<invoice_entry> t;
    // Wraps the steps as the only answer, which the planner reads as answer 1. Direct printing is
    // on unless switched off.
    auto plain = [&t](int form, std::vector<invoice_step> steps, bool direct = true) {
        t.push_back({form, {}, {std::move(steps)}, direct});
    };
    // Here direct printing is off unless switched on, the reverse of `plain`.
    auto chooser = [&t](int form, const char* name, std::vector<std::vector<invoice_step>> answers,
                        bool direct = false) {
        t.push_back({form, QString::fromLatin1(name), std::move(answers), direct});
    };
    plain(1, {open(QStringLiteral("sale_sanad1_REP"))});
    plain(2, {open(num(2)), {invoice_step::slip_question, QStringLiteral("sale_haval_num1_REP")}});
    for (int f : {3, 4, 5, 6, 7, 8, 10, 11, 12, 16, 17, 18, 19, 20, 22, 23, 24, 26, 27, 29, 32, 33, 36, 43})
        plain(f, one(f));
    // Direct printing gives only the first layout; the second is for preview alone.
    plain(9, {open(num(9)), open(QStringLiteral("sale_sanad_num9_1_REP"), true)});
    plain(13, {open(num(13)), {invoice_step::slip_question, QStringLiteral("sale_haval_num13_rep")}});
    // The entry exists but has no steps, so it is found by `find_invoice_entry` and still plans
    // nothing.
    plain(14, {});
    plain(15, {open(num(15)), open(QStringLiteral("sale_sanad_num15_1_REP"))});
    for (int f : {25, 31, 37, 40}) plain(f, set_of(f));
    // All three layouts open whatever the line count, unlike a continuation set.
    plain(28, {open(num(28)), open(num(29)), open(num(30))});
    plain(41, one(41), false);
    plain(42, one(42), false);
    chooser(44, "sale_quvan_report", {one(44), one(45), one(46), set_of(40)});
    chooser(45, "sale_teksil_report", {one(47), one(48), one(49)});
    plain(50, {open(num(50)), open(QStringLiteral("stock_haval_8_1_rep"))}, false);
    plain(51, one(51), false);
    chooser(52, "sale_merto_report", {one(22), one(48)});
    chooser(53, "sale_henvo_report", {one(65), one(53), one(54)}, true);
    chooser(54, "sale_alvena_report", {set_of(40), set_of(54), set_of(55)});
    chooser(56, "sale_dornab_report", {one(56), one(57), one(58)});
    // Shares its chooser name with form 52 but opens other layouts, so an answer has meaning only
    // together with the form number.
    chooser(57, "sale_merto_report", {one(52), one(59)});
    plain(58, {open(num(60)), open(QStringLiteral("sale_sanad_num9_1_REP"))}, false);
    chooser(59, "sale_dornab_report2", {one(62), one(63), one(64)});
    return t;
}

// The table is built once and never changed, so pointers into it stay valid for the rest of the
// run.
const std::vector<invoice_entry>& table() {
    static const std::vector<invoice_entry> t = make_table();
    return t;
}

}  // namespace

// The table keeps ownership of the entry; callers must not delete it.
const invoice_entry* find_invoice_entry(int form) {
    for (const invoice_entry& e : table())
        if (e.form == form) return &e;
    return nullptr;
}

QString invoice_chooser(int form) {
    const invoice_entry* e = find_invoice_entry(form);
    return e ? e->chooser : QString();
}

std::vector<planned_layout> plan_invoice_print(int form, int lines, int variant, print_mode mode) {
    std::vector<planned_layout> out;
    const invoice_entry* e = find_invoice_entry(form);
    if (!e || lines < 1) return out;
    if (mode == print_mode::direct && !e->direct) return out;
    const int answer = e->chooser.isEmpty() ? 1 : variant;
    // Rejects 0 and any answer past the list before it becomes an index; form 52 accepts 1 and 2
    // only.
    if (answer < 1 || answer > int(e->answers.size())) return out;
    for (const invoice_step& s : e->answers[size_t(answer - 1)]) {
        if (mode == print_mode::direct && s.preview_only) continue;
        // The limits are exclusive: form 25 opens one layout for 10 lines, two for 11 to 20 and
        // three from 21.
        if (s.kind == invoice_step::over_10 && lines <= 10) continue;
        if (s.kind == invoice_step::over_20 && lines <= 20) continue;
        out.push_back({s.layout, s.kind == invoice_step::slip_question});
    }
    return out;
}

int invoice_set_capacity(int form, int variant) {
    const invoice_entry* e = find_invoice_entry(form);
    if (!e) return 0;
    const int answer = e->chooser.isEmpty() ? 1 : variant;
    if (answer < 1 || answer > int(e->answers.size())) return 0;
    // The third-page step marks a full set: form 44 gives 30 for answer 4 and 0 for answer 1.
    for (const invoice_step& s : e->answers[size_t(answer - 1)])
        if (s.kind == invoice_step::over_20) return 30;
    return 0;
}

// Names are compared without regard to case and the first spelling is kept; the layout of
// `num(48)`, used by forms 45 and 52, is listed once.
QStringList registry_layouts() {
    QSet<QString> seen;
    QStringList out;
    for (const invoice_entry& e : table())
        for (const auto& steps : e.answers)
            for (const invoice_step& s : steps)
                if (!seen.contains(s.layout.toLower())) {
                    seen.insert(s.layout.toLower());
                    out << s.layout;
                }
    return out;
}

}  // namespace printing
