#include "reports/book_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

bool read_book_pages(const book_page_read& read, int page_rows, const std::function<bool(const db::row_set&)>& each) {
    db::row_set tail;
    int done = 0;
    for (;;) {
        const db::row_set page = read(tail, done, page_rows);
        const int n = page.record_count();
        if (n == 0) return true;
        done += n;
        if (!each(page)) return false;
        if (n < page_rows) return true;
        // The lines of the page's last invoice, with those of it on the pages before when the
        // invoice fills the whole page.
        const int at = page.column_index(u"serial"_s);
        const QVariant last = at < 0 ? QVariant() : page.value_at(n - 1, at);
        int first = n - 1;
        while (at >= 0 && first > 0 && page.value_at(first - 1, at) == last) --first;
        std::vector<QVector<QVariant>> rows;
        const int kept = tail.record_count();
        if (at >= 0 && first == 0 && kept > 0 && tail.value_at(kept - 1, at) == last)
            for (int i = 0; i < kept; ++i) rows.push_back(tail.row_at(i));
        for (int i = first; i < n; ++i) rows.push_back(page.row_at(i));
        tail = db::row_set(page.columns(), std::move(rows));
    }
}

}  // namespace reports
