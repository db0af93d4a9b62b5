#pragma once
// A message-box presenter for tests: every box is answered at once (closed)
// and recorded as "caption|text" (error boxes as "error:caption|text").

#include "console/core/MessageBoxPresenter.h"

#include <QStringList>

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
    const QStringList& boxes() const { return m_boxes; }

private:
    QStringList m_boxes;
};

} // namespace tw::test
