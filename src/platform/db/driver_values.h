#pragma once

// What the two paths that read rows straight from a database library (connection::query on
// SQLite and on PostgreSQL) share with each other and with Qt's drivers.

#include <QVariant>
#include <array>
#include <cstring>
#include <string_view>

namespace db {

// Qt's rule for a value bound as NULL: no value, or a null string, byte array, date or time.
bool bound_as_null(const QVariant& v);

// A plain decimal text ("-12", "3.25") as core::exact_total reads it: its value in millionths.
// False for anything else (blanks, a sign of plus, more places than kept, an exponent), which is
// left to the general reading.
bool plain_decimal_units(std::string_view t, __int128& out);

// The texts of one result column, decoded from UTF-8 once each: a column that holds the same few
// texts in row after row (a date, a warehouse code, an empty note) shares one copy of each among
// its rows instead of decoding and allocating a new one per value, and the row set then frees
// one copy instead of thousands. The last few distinct short texts are remembered; the values
// are the same texts either way.
class column_texts {
public:
    QVariant text(const char* utf8, qsizetype size) {
        if (size <= longest) {
            for (const kept& k : kept_)
                if (k.size == size && std::memcmp(k.bytes.data(), utf8, size_t(size)) == 0) return k.value;
        }
        QVariant v(QString::fromUtf8(utf8, size));
        if (size <= longest) {
            kept& k = kept_[next_];
            next_ = (next_ + 1) % int(kept_.size());
            k.size = size;
            std::memcpy(k.bytes.data(), utf8, size_t(size));
            k.value = v;
        }
        return v;
    }

private:
    static constexpr qsizetype longest = 48;  // bytes; longer texts are rarely repeated
    struct kept {
        qsizetype size = -1;
        std::array<char, longest> bytes{};
        QVariant value;
    };
    std::array<kept, 4> kept_;
    int next_ = 0;
};

}  // namespace db
