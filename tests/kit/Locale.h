#pragma once

#include <QLocale>

namespace zor::test {

// While it lives, QLocale() is `locale`: a test that reads a number or a date as a control shows
// it sees the same text on every machine, whatever locale the environment names (LANG, LC_ALL).
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale)
        : fSaved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~DefaultLocale() { QLocale::setDefault(fSaved); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale fSaved;
};

} // namespace zor::test
