#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "../purchase/kharid_fixture.h"
#include "purchase/kharid_return_store.h"
#include "../treasury/treasury_fixture.h"
#include "document_contract.h"
#include "platform/db/connection.h"
#include "sale_invoice_fixture.h"
#include "sale_proforma_fixture.h"
#include "sale_request_fixture.h"
#include "sale_return_fixture.h"

namespace document_contract {

namespace {

QString sale_invoice_text(const sales::sale_invoice& inv) {
    QStringList out;
    out << inv.date << inv.person << inv.person_name << inv.attach << inv.center << inv.stock
        << QString::number(inv.final) << (inv.hasab != 0 ? QStringLiteral("voucher") : QStringLiteral("-"))
        << (inv.sanad_stock != 0 ? QStringLiteral("slip") : QStringLiteral("-")) << inv.sum_amount.format(false)
        << inv.sum_amount_f.format(false) << inv.sum_arzesh.format(false);
    for (const auto& l : inv.lines)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(l.radif)
                   .arg(l.part, l.quantity.format(2, false), l.amount.format(false), l.sum_arzesh.format(false));
    for (const auto& a : inv.additions) out << a.serial + QLatin1Char('|') + a.amount.format(false);
    return out.join(QLatin1Char(';'));
}

// What a stored sample reads as: final, posted, with its tax on its lines.
sales::sale_invoice stored_sample(int seed) {
    sales::sale_invoice inv = sale_test::sample_invoice(seed);
    inv.final = 1;
    inv.hasab = inv.sanad_stock = 1;
    for (auto& l : inv.lines) l.sum_arzesh = core::money::from_rials(l.amount.rials() * 9 / 100);
    inv.sum_arzesh = inv.additions.front().amount;
    return inv;
}

contract_kind sale_invoice_kind() {
    static sale_test::writers w;
    contract_kind k;
    k.name = "sale_invoice";
    k.kind = []() -> const documents::document_kind& { return sales::sale_invoice_document_kind(); };
    k.prepare = [](db::connection& c) { sale_test::prepare_company(c); };
    k.save = [](db::connection& c, int seed) { return sale_test::save_new(c, w, sale_test::sample_invoice(seed)); };
    k.stored = [](db::connection& c, qint64 serial) {
        sales::sale_invoice_store store(sale_test::context(c, &w));
        const auto loaded = store.load(serial);
        if (!loaded) return QString();
        if (loaded->invoice.factor != QString::number(serial)) return QStringLiteral("number does not follow serial");
        return sale_invoice_text(loaded->invoice);
    };
    k.expected = [](int seed) { return sale_invoice_text(stored_sample(seed)); };
    k.save_failing_last = [](db::connection& c, int seed) {
        sale_test::refuse_slip_transfer_row(c);
        sale_test::save_new(c, w, sale_test::sample_invoice(seed));
    };
    k.remove = [](db::connection& c, qint64 serial) {
        sales::sale_invoice_store store(sale_test::context(c, &w));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        sales::delete_request r;
        r.loaded = loaded->identity;
        r.loaded_factor = loaded->invoice.factor;
        // The samples are stored final; a clerk un-finalises before deleting.
        c.exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE company = 1 AND no_sanad = 1 AND serial = ?"),
               {serial});
        r.loaded = store.identity(serial);
        const auto out = store.remove(r, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        ASSERT_TRUE(out.deleted);
    };
    k.posted_tables = {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("stock_book"),
                       QStringLiteral("stock_book_radif"), QStringLiteral("zavlin_sanad_save")};
    return k;
}

// A cheque document as text: its header, its cheques and its links. The leaf number follows the
// serial in the samples (one receiving place, one drawing account), so it is checked, not shown.
QString cheque_text(const treasury::cheque_document& d) {
    QStringList out;
    out << d.date << d.person << d.babat << d.center << QString::number(d.pos) << QString::number(d.final);
    for (const auto& c : d.cheques)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(c.check_hasab, c.bank_hasab, c.resead_date, c.amount.format(false))
                   .arg(c.situation)
                   .arg(c.bank);
    for (const auto& l : d.links)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(l.statement_kind)
                   .arg(l.zavlin, l.kharid, l.amount.format(false), l.number_check);
    return out.join(QLatin1Char(';'));
}

treasury::cheque_document stored_cheques(int kind, int seed) {
    treasury::cheque_document d = kind == treasury::cheque_receipt_kind ? treasury_test::sample_receipt(seed)
                                                                        : treasury_test::sample_payment(seed);
    std::erase_if(d.links, [](const treasury::settlement_link& l) { return l.amount.rials() == 0; });
    std::stable_sort(d.links.begin(), d.links.end(), [](const auto& a, const auto& b) {
        return std::tie(a.statement_kind, a.zavlin, a.kharid) < std::tie(b.statement_kind, b.zavlin, b.kharid);
    });
    return d;
}

contract_kind cheque_kind(int kind) {
    contract_kind k;
    const qint64 first_leaf = kind == treasury::cheque_receipt_kind ? 1 : 500;
    k.name = kind == treasury::cheque_receipt_kind ? "cheque_receipt" : "cheque_payment";
    k.kind = [kind]() -> const documents::document_kind& { return treasury::cheque_document_kind(kind); };
    k.prepare = [](db::connection& c) { treasury_test::prepare_company(c); };
    k.save = [kind](db::connection& c, int seed) {
        treasury::cheque_store store(treasury_test::context(c));
        return store.save(stored_cheques(kind, seed)).serial;
    };
    k.stored = [kind, first_leaf](db::connection& c, qint64 serial) {
        treasury::cheque_store store(treasury_test::context(c));
        const auto loaded = store.load(kind, serial);
        if (!loaded) return QString();
        if (loaded->document.barg != first_leaf + serial - 1)
            return QStringLiteral("leaf number does not follow serial");
        return cheque_text(loaded->document);
    };
    k.expected = [kind](int seed) { return cheque_text(stored_cheques(kind, seed)); };
    k.save_failing_last = [kind](db::connection& c, int seed) {
        treasury_test::refuse_usage_log(c);
        treasury::cheque_store store(treasury_test::context(c));
        store.save(stored_cheques(kind, seed));
    };
    k.remove = [kind](db::connection& c, qint64 serial) {
        treasury::cheque_store store(treasury_test::context(c));
        store.remove(kind, store.identity(kind, serial));
    };
    k.posted_tables = {QStringLiteral("nagad_sanad_situation"), QStringLiteral("nagad_sanad_factor"),
                       QStringLiteral("nagad_sanad_save")};
    return k;
}

QString sale_proforma_text(const sales::sale_proforma& p) {
    const sales::sale_invoice& d = p.document;
    QStringList out;
    out << d.date << d.person << d.person_name << d.attach << d.center << d.stock << QString::number(d.final)
        << d.factor << d.sum_amount.format(false) << d.sum_amount_f.format(false) << d.sum_arzesh.format(false)
        << QString::number(p.request) << QString::number(p.request_stock) << p.terms.no_pish << p.terms.place_pish
        << QString::number(p.terms.money_pish) << p.terms.haml_pish;
    for (const auto& l : d.lines)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(l.radif)
                   .arg(l.part, l.quantity.format(2, false), l.amount.format(false), l.sum_arzesh.format(false));
    for (const auto& a : d.additions) out << a.serial + QLatin1Char('|') + a.amount.format(false);
    return out.join(QLatin1Char(';'));
}

contract_kind sale_proforma_kind() {
    contract_kind k;
    k.name = "sale_proforma";
    k.kind = []() -> const documents::document_kind& { return sales::sale_proforma_document_kind(); };
    k.prepare = [](db::connection& c) { proforma_test::prepare_company(c); };
    k.save = [](db::connection& c, int seed) { return proforma_test::save_new(c, proforma_test::sample(seed)); };
    k.stored = [](db::connection& c, qint64 serial) {
        sales::sale_proforma_store store(sale_test::context(c, nullptr));
        const auto loaded = store.load(serial);
        return loaded ? sale_proforma_text(loaded->proforma) : QString();
    };
    k.expected = [](int seed) {
        sales::sale_proforma p = proforma_test::sample(seed);
        for (auto& l : p.document.lines) l.sum_arzesh = core::money::from_rials(l.amount.rials() * 9 / 100);
        p.document.sum_arzesh = p.document.additions.front().amount;
        return sale_proforma_text(p);
    };
    k.save_failing_last = [](db::connection& c, int seed) {
        proforma_test::refuse_proforma_audit_row(c);
        proforma_test::save_new(c, proforma_test::sample(seed));
    };
    k.remove = [](db::connection& c, qint64 serial) {
        sales::sale_proforma_store store(sale_test::context(c, nullptr));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        sales::proforma_delete_request r;
        r.loaded = loaded->identity;
        const auto out = store.remove(r, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        ASSERT_TRUE(out.deleted);
    };
    k.posted_tables = {QStringLiteral("sale_pish_add"), QStringLiteral("zavlin_sanad_save")};
    return k;
}

QString kharid_invoice_text(const purchase::kharid_invoice& inv) {
    const sales::sale_invoice& h = inv.header;
    QStringList out;
    out << h.factor << h.date << h.person << h.person_name << h.attach << h.stock << QString::number(h.final)
        << (h.hasab != 0 ? QStringLiteral("voucher") : QStringLiteral("-"))
        << (h.sanad_stock != 0 ? QStringLiteral("receipt") : QStringLiteral("-")) << h.sum_amount.format(false)
        << h.sum_amount_f.format(false);
    for (const auto& l : inv.lines)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(l.radif)
                   .arg(l.part, l.quantity.format(2, false), l.amount.format(false));
    for (const auto& a : h.additions) out << a.serial + QLatin1Char('|') + a.amount.format(false);
    return out.join(QLatin1Char(';'));
}

contract_kind kharid_invoice_kind() {
    static kharid_test::writers w;
    contract_kind k;
    k.name = "kharid_invoice";
    k.kind = []() -> const documents::document_kind& { return purchase::kharid_invoice_document_kind(); };
    k.prepare = [](db::connection& c) { kharid_test::prepare_company(c); };
    k.save = [](db::connection& c, int seed) { return kharid_test::save_new(c, w, kharid_test::sample_invoice(seed)); };
    k.stored = [](db::connection& c, qint64 serial) {
        purchase::kharid_invoice_store store(kharid_test::context(c, &w));
        const auto loaded = store.load(serial);
        return loaded ? kharid_invoice_text(loaded->invoice) : QString();
    };
    k.expected = [](int seed) {
        purchase::kharid_invoice inv = kharid_test::sample_invoice(seed);
        inv.header.final = 1;
        inv.header.hasab = inv.header.sanad_stock = 1;
        return kharid_invoice_text(inv);
    };
    k.save_failing_last = [](db::connection& c, int seed) {
        kharid_test::refuse_invoice_audit_row(c);
        kharid_test::save_new(c, w, kharid_test::sample_invoice(seed));
    };
    k.remove = [](db::connection& c, qint64 serial) {
        // The samples are stored final; a clerk un-finalises before deleting.
        c.exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE company = 1 AND no_sanad = 2 AND serial = ?"),
               {serial});
        purchase::kharid_invoice_store store(kharid_test::context(c, &w));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        purchase::kharid_delete_request r;
        r.loaded = loaded->identity;
        r.loaded_factor = loaded->invoice.header.factor;
        const auto out = store.remove(r, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        ASSERT_TRUE(out.deleted);
    };
    k.posted_tables = {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("stock_book"),
                       QStringLiteral("stock_book_radif"), QStringLiteral("kharid_sanad_save")};
    return k;
}

// A purchase return of an earlier year's purchase (it needs no stored invoice), made from the
// purchase invoice sample; read back with the screen's signs it reads as the sample.
purchase::kharid_return kharid_return_sample(int seed) {
    purchase::kharid_return r;
    r.old_year = true;
    r.document = kharid_test::sample_invoice(seed);
    r.document.header.in_out = QStringLiteral("برگشت از خريد");
    return r;
}

contract_kind kharid_return_kind() {
    static kharid_test::writers w;
    contract_kind k;
    k.name = "kharid_return";
    k.kind = []() -> const documents::document_kind& { return purchase::kharid_return_document_kind(); };
    k.prepare = [](db::connection& c) { kharid_test::prepare_company(c); };
    auto save = [](db::connection& c, int seed) {
        purchase::kharid_return_store store(kharid_test::context(c, &w));
        const purchase::kharid_return r = kharid_return_sample(seed);
        const auto out = store.save({r, true, {}, r.document.header.sum_amount_f}, [](const QString&) { return true; });
        EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
        return out.serial;
    };
    k.save = save;
    k.stored = [](db::connection& c, qint64 serial) {
        purchase::kharid_return_store store(kharid_test::context(c, &w));
        const auto loaded = store.load(serial);
        return loaded ? kharid_invoice_text(loaded->doc.invoice) : QString();
    };
    k.expected = [](int seed) { return kharid_invoice_text(kharid_return_sample(seed).document); };
    k.save_failing_last = [save](db::connection& c, int seed) {
        kharid_test::refuse_invoice_audit_row(c);
        save(c, seed);
    };
    k.remove = [](db::connection& c, qint64 serial) {
        purchase::kharid_return_store store(kharid_test::context(c, &w));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        purchase::kharid_delete_request r;
        r.loaded = loaded->doc.identity;
        r.loaded_factor = loaded->doc.invoice.header.factor;
        const auto out = store.remove(r, loaded->old_year, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        ASSERT_TRUE(out.deleted);
    };
    k.posted_tables = {QStringLiteral("kharid_sanad_save")};
    return k;
}

// A return as text, with its kind: the samples alternate between returns of this year's invoice
// and of an earlier year's sale, which share one sequence.
QString sale_return_text(const sales::sale_return& r) {
    const sales::sale_invoice& d = r.document;
    QStringList out;
    out << QString::number(r.no_sanad()) << d.date << d.factor << d.person << d.person_name << d.attach << d.center
        << d.stock << QString::number(d.final) << d.in_out << d.sum_amount.format(false)
        << d.sum_amount_f.format(false) << d.sum_arzesh.format(false);
    for (const auto& l : d.lines)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(l.radif)
                   .arg(l.part, l.quantity.format(2, false), l.amount.format(false), l.sum_arzesh.format(false));
    for (const auto& a : d.additions) out << a.serial + QLatin1Char('|') + a.amount.format(false);
    return out.join(QLatin1Char(';'));
}

contract_kind sale_return_kind() {
    contract_kind k;
    k.name = "sale_return";
    k.kind = []() -> const documents::document_kind& { return sales::sale_return_document_kind(); };
    k.prepare = [](db::connection& c) { return_test::prepare_company(c); };
    k.save = [](db::connection& c, int seed) { return return_test::save_new(c, return_test::sample(seed, seed % 2 == 0)); };
    k.stored = [](db::connection& c, qint64 serial) {
        sales::sale_return_store store(sale_test::context(c, nullptr));
        const auto loaded = store.load(serial);
        return loaded ? sale_return_text(loaded->ret) : QString();
    };
    k.expected = [](int seed) {
        sales::sale_return r = return_test::sample(seed, seed % 2 == 0);
        r.document.in_out = QStringLiteral("برگشت از فروش");
        for (auto& l : r.document.lines) l.sum_arzesh = core::money::from_rials(l.amount.rials() * 9 / 100);
        r.document.sum_arzesh = r.document.additions.front().amount;
        return sale_return_text(r);
    };
    k.save_failing_last = [](db::connection& c, int seed) {
        return_test::refuse_return_audit_row(c);
        return_test::save_new(c, return_test::sample(seed));
    };
    k.remove = [](db::connection& c, qint64 serial) {
        sales::sale_return_store store(sale_test::context(c, nullptr));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        sales::return_delete_request r;
        r.loaded = loaded->identity;
        r.loaded_factor = r.factor = loaded->ret.document.factor;
        r.old_year = loaded->ret.old_year;
        const auto out = store.remove(r, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        ASSERT_TRUE(out.deleted);
    };
    k.posted_tables = {QStringLiteral("zavlin_sanad_save"), QStringLiteral("sale_book_serial"),
                       QStringLiteral("sale_sanad_add_menus")};
    return k;
}

QString sale_request_text(const sales::sale_request& r) {
    QStringList out;
    out << r.date << r.person << r.person_name << r.center_sale << r.stock << r.attach << r.tasvihe1 << r.tasvihe2
        << r.tasvihe3 << QString::number(r.final) << QString::number(r.factor);
    for (const auto& l : r.lines)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(l.radif)
                   .arg(l.part, l.quantity.format(2, false), l.amount.format(false), l.takhfif.format(false));
    return out.join(QLatin1Char(';'));
}

contract_kind sale_request_kind() {
    contract_kind k;
    k.name = "sale_request";
    k.kind = []() -> const documents::document_kind& { return sales::sale_request_document_kind(); };
    k.prepare = [](db::connection& c) { request_test::prepare_company(c); };
    k.save = [](db::connection& c, int seed) { return request_test::save_new(c, request_test::sample(seed)); };
    k.stored = [](db::connection& c, qint64 serial) {
        sales::sale_request_store store(sale_test::context(c, nullptr));
        const auto loaded = store.load(serial);
        return loaded ? sale_request_text(loaded->request) : QString();
    };
    k.expected = [](int seed) {
        sales::sale_request r = request_test::sample(seed);
        for (size_t i = 0; i < r.lines.size(); ++i) r.lines[i].radif = qint64(i) + 1;
        return sale_request_text(r);
    };
    k.save_failing_last = [](db::connection& c, int seed) {
        request_test::refuse_request_audit_row(c);
        request_test::save_new(c, request_test::sample(seed));
    };
    k.remove = [](db::connection& c, qint64 serial) {
        sales::sale_request_store store(sale_test::context(c, nullptr));
        const auto loaded = store.load(serial);
        ASSERT_TRUE(loaded);
        sales::request_delete_request r;
        r.loaded = loaded->identity;
        const auto out = store.remove(r, [](const QString&) { return true; });
        ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
        ASSERT_TRUE(out.deleted);
    };
    k.posted_tables = {QStringLiteral("zavlin_sanad_save")};
    return k;
}

}  // namespace

std::vector<contract_kind> contract_kinds() {
    return {sale_invoice_kind(), sale_proforma_kind(), cheque_kind(treasury::cheque_receipt_kind),
            cheque_kind(treasury::cheque_payment_kind), kharid_invoice_kind(), sale_return_kind(),
            sale_request_kind(), kharid_return_kind()};
}

}  // namespace document_contract
