// Printed forms as PDF files on both back-ends: an official invoice running on over continuation
// pages, a pro-forma, a book with its totals and a cheque leaf, filled with data that holds every
// Persian letter, lam-alef, Persian and Latin digits, a mixed Persian-Latin name and amounts in
// words. Every word of every printed text is in pdftotext's output exactly as printed, in the
// text's own order; the names run in the order of the rows; the data copied out of its place on
// the page reads as typed; and the pages look as the preview draws them.

#include "pdf_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "../treasury/treasury_fixture.h"
#include "invoice_print_fixture.h"
#include "library/amount_words.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/report/page_painter.h"
#include "platform/report/paper_sizes.h"
#include "platform/report/report_exports.h"
#include "printing/invoice_layouts.h"
#include "printing/invoice_printer.h"
#include "printing/proforma_forms.h"
#include "reports/book_printing.h"
#include "treasury/cheque_leaf.h"

namespace {

QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Item names as clerks type them: together they hold every letter of the alphabet, lam-alef
// ("كالا", "بعلاوه", "لا"), Arabic kaf and yeh beside Persian ones, Persian and Latin digits and
// names that mix Persian and Latin.
const char* const item_names[] = {
    "چاپگر لیزری HP LaserJet 1020", "كالا بعلاوه هزینه حمل",  "کابل شبکه ۱۲ متری",     "ظرف غذای ضد زنگ",
    "ژاکت پشمی مردانه سایز XL",     "ذخیره ساز ثابت ۵۰۰ گیگ", "صندلی طبی چرخ دار",     "عینک آفتابی مدل ۲۰۲۴",
    "لامپ کم مصرف ۲۰ وات",          "قفسه فلزی ۴ طبقه",       "كاغذ A4 بسته ۵۰۰ برگی", "مسئول فنی جزء",
};

const char* const buyer = "شرکت Zavlin Soft تهران";

class printed_pdf_text : public print_test::invoice_print_case {
protected:
    void SetUp() override {
        invoice_print_case::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
        if (qEnvironmentVariableIsSet("PDF_TEST_KEEP")) dir.setAutoRemove(false);
        printing::register_proforma_forms();
        // The buyer of the sample invoice: a company with a Latin name in a Persian one.
        conn().exec(QStringLiteral("UPDATE file_person SET name = ?, family = ?, laghab = ? WHERE serial = '1001'"),
                    {QStringLiteral("Zavlin Soft"), t("تهران"), t("شرکت")});
    }

    // An invoice of `lines` lines named from the list above in turn.
    printing::invoice_print_data invoice(int lines) {
        printing::invoice_print_data d = print_test::sample_invoice(lines);
        for (sales::sale_invoice_line& l : d.invoice.lines)
            l.part_name = t(item_names[size_t(l.radif - 1) % std::size(item_names)]);
        d.invoice.person_name = t(buyer);
        d.invoice.attach = t("تحویل در انبار، بعلاوه ۲ کارتن");
        return d;
    }

    QString write(const report::report_document& doc, const QString& name) {
        const QString file = QDir(dir.path()).filePath(name + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::export_pdf(doc, file));
        return file;
    }

    // Every printed text's words are in the PDF's text as printed and in their own order; the
    // texts of the controls named `in_rows`… (a list's column, or a form's numbered slots) run in the order printed,
    // down the pages (the physical layout's lines keep the rows of a table in their order).
    void expect_text_layer(const report::report_document& doc, const QString& file, const QString& in_rows) {
        const QString text = pdf_test::pdftotext(file);
        ASSERT_FALSE(text.isEmpty());
        QStringList rows;
        for (const report::report_page& page : doc.pages)
            for (const report::page_item& it : page.items) {
                if (it.kind != report::item_kind::text || it.text.trimmed().isEmpty()) continue;
                SCOPED_TRACE(it.name.toStdString());
                pdf_test::expect_words_in_order(text, {it.text});
                if (it.name.startsWith(in_rows, Qt::CaseInsensitive)) rows << it.text;
            }
        EXPECT_FALSE(rows.isEmpty()) << in_rows.toStdString();
        pdf_test::expect_words_in_order(pdf_test::pdftotext(file, {QStringLiteral("-layout")}), rows);
    }

    // The page items that hold an amount in words.
    static QStringList amounts_in_words(const report::report_document& doc) {
        QStringList out;
        for (const report::report_page& page : doc.pages)
            for (const report::page_item& it : page.items)
                if (it.kind == report::item_kind::text && it.text.contains(t("هزار")) && it.text.contains(t("ريال")))
                    out << it.name;
        return out;
    }

    // The texts of the controls named, copied out of their places on the page (as a reader's
    // selection does), read as typed.
    void expect_copied_as_typed(const report::report_document& doc, const QString& file, const QStringList& names) {
        int copied = 0;
        for (size_t p = 0; p < doc.pages.size(); ++p)
            for (const report::page_item& it : doc.pages[p].items) {
                if (it.kind != report::item_kind::text || !names.contains(it.name, Qt::CaseInsensitive) ||
                    it.text.trimmed().isEmpty())
                    continue;
                SCOPED_TRACE(it.name.toStdString());
                const QRectF box = it.box;
                auto points = [](double twips) { return QString::number(int(twips / report::twips_per_point)); };
                const QString copied_text = pdf_test::pdftotext(
                    file,
                    {QStringLiteral("-f"), QString::number(p + 1), QStringLiteral("-l"), QString::number(p + 1),
                     QStringLiteral("-x"), points(box.left()), QStringLiteral("-y"), points(box.top()),
                     QStringLiteral("-W"), points(box.width() + 20), QStringLiteral("-H"), points(box.height() + 20)});
                EXPECT_TRUE(pdf_test::has_line_as_typed(copied_text, it.text.simplified()))
                    << "«" << it.text.toStdString() << "» copied as «" << copied_text.toStdString() << "»";
                ++copied;
            }
        EXPECT_GT(copied, 0) << names.join(QLatin1Char(' ')).toStdString();
    }

    // Each page against the preview's picture of it.
    void expect_pages_as_previewed(const report::report_document& doc, const QString& file) {
        for (int page = 1; page <= int(doc.pages.size()); ++page) {
            SCOPED_TRACE(page);
            const QImage pdf = pdf_test::page_image(file, page, 100);
            ASSERT_FALSE(pdf.isNull());
            EXPECT_LT(pdf_test::differing_share(report::render_page_image(doc.pages[size_t(page - 1)], 100), pdf), 0.1);
        }
    }

    QTemporaryDir dir;
};

TEST_P(printed_pdf_text, an_official_invoice_over_continuation_pages) {
    const printing::invoice_print_data d = invoice(30);
    printing::invoice_print_queries q(conn(), 1);
    const auto r = printing::render_invoice_form(25, 0, printing::print_mode::preview, {d, q, current_session()});
    ASSERT_GE(r.document.pages.size(), 2u);
    const QString file = write(r.document, QStringLiteral("invoice"));
    expect_text_layer(r.document, file, QStringLiteral("part_name"));
    QStringList part_slots;
    for (int k = 1; k <= 30; ++k) part_slots << QStringLiteral("part_name%1").arg(k);
    expect_copied_as_typed(r.document, file, part_slots);
    // The buyer's name is on the form as the data holds it.
    pdf_test::expect_words_in_order(pdf_test::pdftotext(file), {t(buyer)});
    expect_pages_as_previewed(r.document, file);
}

TEST_P(printed_pdf_text, a_pro_forma) {
    const printing::invoice_print_data d = invoice(12);
    printing::invoice_print_queries q(conn(), 1);
    // The wide pro-forma, which closes with the amount in words.
    const auto r =
        printing::render_invoice_layout(QStringLiteral("sale_sanad_pish_num12_REP"), {d, q, current_session()});
    ASSERT_FALSE(r.document.pages.empty());
    const QString file = write(r.document, QStringLiteral("proforma"));
    expect_text_layer(r.document, file, QStringLiteral("part_name1"));
    const QStringList in_words = amounts_in_words(r.document);
    ASSERT_FALSE(in_words.isEmpty());
    expect_copied_as_typed(r.document, file, QStringList{QStringLiteral("part_name1")} + in_words);
    expect_pages_as_previewed(r.document, file);
}

TEST_P(printed_pdf_text, a_book_with_its_totals) {
    std::vector<QVector<QVariant>> lines;
    for (int i = 0; i < 24; ++i)
        lines.push_back({7 + i, QString::number(1200 + i),
                         QStringLiteral("1403/02/%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(i),
                         t(item_names[size_t(i) % std::size(item_names)]), QStringLiteral("1001"), t(buyer), 1, 12 + i,
                         1000, (12 + i) * 1000});
    const db::row_set rows(
        {QStringLiteral("serial"), QStringLiteral("factor"), QStringLiteral("date"), QStringLiteral("part"),
         QStringLiteral("part_name"), QStringLiteral("person"), QStringLiteral("person_name"), QStringLiteral("carton"),
         QStringLiteral("quantity"), QStringLiteral("fee"), QStringLiteral("amount")},
        std::move(lines));
    reports::book_print_texts texts;
    texts.from = QStringLiteral("1403/02/01");
    texts.to = QStringLiteral("1403/02/31");
    texts.comment = t("فروش اردیبهشت بعلاوه برگشتی ها");
    const reports::printed_book book =
        reports::print_book(QStringLiteral("SALE_BOOK_pish_DAF1_REP"), rows, texts, current_session());
    ASSERT_FALSE(book.document.pages.empty());
    bool totals = false;
    for (const auto& page : book.document.pages)
        for (const auto& it : page.items)
            if (it.name.compare(QStringLiteral("grand_AMOUNT"), Qt::CaseInsensitive) == 0 && !it.text.isEmpty())
                totals = true;
    EXPECT_TRUE(totals);
    const QString file = write(book.document, QStringLiteral("book"));
    expect_text_layer(book.document, file, QStringLiteral("part_name_text"));
    expect_copied_as_typed(book.document, file, {QStringLiteral("TEXT1"), QStringLiteral("part_name_text")});
    expect_pages_as_previewed(book.document, file);
}

TEST_P(printed_pdf_text, a_cheque_leaf) {
    treasury_test::prepare_company(conn());
    conn().exec(QStringLiteral("UPDATE nagad_bank SET form = ? WHERE serial = ?"),
                {t("فرم 1"), treasury_test::paying_account});
    treasury::leaf_input in;
    in.account = treasury_test::paying_account;
    in.due_date = QStringLiteral("1403/07/05");
    in.amount = core::money::from_rials(1250000);
    in.amount_text = QStringLiteral("1,250,000");
    in.person = QStringLiteral("1001");
    in.babat = t("خرید كالا بعلاوه ۲ کارتن");
    const QStringList months = {t("فروردين"), t("ارديبهشت"), t("خرداد"), t("تير"), t("مرداد"), t("شهريور"),
                                t("مهر"),     t("آبان"),     t("آذر"),   t("دي"),  t("بهمن"),  t("اسفند")};
    session_state s;
    s.conn = &conn();
    s.company = 1;
    const auto leaf = treasury::print_cheque_leaf(s, in, months);
    ASSERT_TRUE(leaf);
    const QString file = write(leaf->document, QStringLiteral("leaf"));
    expect_text_layer(leaf->document, file, QStringLiteral("person"));
    pdf_test::expect_words_in_order(pdf_test::pdftotext(file), {amount_in_words(1250000)});
    // The payee, what the cheque is for, and the amount in words.
    expect_copied_as_typed(leaf->document, file,
                           {QStringLiteral("person"), QStringLiteral("babat"), QStringLiteral("MONEY")});
    expect_pages_as_previewed(leaf->document, file);
}

ZAVLIN_BOTH_BACKENDS(printed_pdf_text);

}  // namespace
