#pragma once

#include "Capture/Web/SiteRule.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QVBoxLayout;
class VeltoButton;

// The per-site rules of in-page translation as a list: each domain with its switch for automatic
// translation, its display style and a delete button, then a field that adds a domain. The
// glossary of a rule is kept but not shown. Every edit is stored at once, and is made to the
// stored list as it is at that moment, so a rule another writer stored meanwhile (the page
// watcher, the Websites pane) is never dropped; the shown list follows the store.
class SiteRulesEditor : public QWidget {
    Q_OBJECT

public:
    SiteRulesEditor(QList<SiteRule> rules, const QString& newDomain, QWidget* parent = nullptr);

    QList<SiteRule> rules() const { return m_rules; }
    QLineEdit* domainField() const { return m_domainField; }
    VeltoButton* addButton() const { return m_add; }
    // One widget per shown rule, in order; each names its parts "auto", "mode" and "delete".
    QList<QWidget*> rows() const { return m_rows; }

    // Adds the typed domain (trimmed of spaces, not of line breaks) as a new rule, unless it is
    // empty or listed already.
    void add();
    // The edits a row makes, by domain; `occurrence` picks among rules that share one.
    void setAutomatic(const QString& domain, int occurrence, bool on);
    void setMode(const QString& domain, int occurrence, InjectStyle mode);
    void remove(const QString& domain);

    // Trims spaces, tabs and the other space characters from both ends, keeping line breaks.
    static QString trimmedDomain(const QString& text);

private:
    void change(const std::function<void(QList<SiteRule>&)>& edit);
    void edit(const QString& domain, int occurrence, const std::function<void(SiteRule&)>& apply);
    void storeChanged(const QString& key);
    void showRules(QList<SiteRule> rules);
    QWidget* makeRow(const SiteRule& rule, int occurrence);

    QList<SiteRule> m_rules;
    QList<QWidget*> m_rows;
    QVBoxLayout* m_rowsLayout;
    QLineEdit* m_domainField;
    VeltoButton* m_add;
    bool m_writing = false;
};
