#pragma once
// A window language for tests without a display: while it lives, a QCoreApplication carries a
// translator that writes "EN:" before every text of the contexts it was given and leaves the
// others alone. Enough to see that a text goes through Qt's translation system, under which
// context, and where a composed sentence puts the translated words.

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <set>
#include <string>

namespace tavrik::test {

class PrefixTranslation {
public:
    explicit PrefixTranslation(std::set<std::string> contexts)
        : m_translator(std::move(contexts)) {
        m_app.installTranslator(&m_translator);
    }

private:
    class PrefixTranslator : public QTranslator {
    public:
        explicit PrefixTranslator(std::set<std::string> contexts)
            : m_contexts(std::move(contexts)) {}
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*,
                          int) const override {
            if (m_contexts.contains(context))
                return QStringLiteral("EN:") + QString::fromUtf8(source);
            return {};
        }

    private:
        std::set<std::string> m_contexts;
    };

    int m_argc = 1;
    char m_name[5] = "test";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
    PrefixTranslator m_translator;
};

} // namespace tavrik::test
