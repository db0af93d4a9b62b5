#pragma once
// A message-box presenter for tests: every box is answered at once (closed)
// and recorded as "caption|text" (error boxes as "error:caption|text",
// questions as "question:caption|text"). Questions take their answers from
// the script, in order, then the standing answer; a question neither answers
// fails the test and is answered No.

#include "console/core/MessageBoxPresenter.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace tw::test {

class RecordedBoxes final : public MessageBoxPresenter {
public:
    void showWarning(const QString& caption, const QString& text) override { m_boxes << caption + u'|' + text; }
    void showError(const QString& caption, const QString& text) override
    {
        m_boxes << QStringLiteral("error:") + caption + u'|' + text;
    }
    void showInformation(const QString& caption, const QString& text) override
    {
        m_boxes << QStringLiteral("information:") + caption + u'|' + text;
    }
    BoxAnswer ask(const QString& caption, const QString& text, BoxButtons buttons) override
    {
        m_boxes << QStringLiteral("question:") + caption + u'|' + text;
        m_asked << buttons;
        if (m_whileAsked)
            m_whileAsked();
        if (!m_script.isEmpty())
            return m_script.takeFirst();
        if (m_standing)
            return *m_standing;
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return BoxAnswer::No;
    }

    // The answers to the next questions, in order.
    void Answer(std::initializer_list<BoxAnswer> answers) { m_script.append(QList<BoxAnswer>(answers)); }
    // The answer to every question once the script is used up.
    void AnswerEvery(BoxAnswer answer) { m_standing = answer; }
    // Runs inside every question before it is answered: a test shows a real
    // box there, whose event loop runs what arrives meanwhile.
    void WhileAsked(std::function<void()> shown) { m_whileAsked = std::move(shown); }
    // Forgets the boxes shown so far.
    void Clear()
    {
        m_boxes.clear();
        m_asked.clear();
    }
    const QStringList& boxes() const { return m_boxes; }
    // How each question was shown, in order.
    const QList<BoxButtons>& asked() const { return m_asked; }
    // The scripted answers no question took.
    const QList<BoxAnswer>& unused() const { return m_script; }

private:
    QStringList m_boxes;
    QList<BoxButtons> m_asked;
    QList<BoxAnswer> m_script;
    std::optional<BoxAnswer> m_standing;
    std::function<void()> m_whileAsked;
};

} // namespace tw::test
