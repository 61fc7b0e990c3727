#pragma once

#include <QString>

// Amounts written in Persian words, as printed invoices show their grand total.

// Words of a whole amount: "صفر" for 0; groups of thousand, million, milliard and billion
// joined by " و ", keeping the blanks the printed layouts expect. A negative amount gets the
// word "منفي" in front of the words of its absolute value.
QString amount_in_words(qint64 amount);

// Words of one group of three digits (0..999); the empty text for 0. A negative n is read as
// its absolute value.
QString hundreds_in_words(int n);
