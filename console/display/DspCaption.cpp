/*
 * Composes window captions and keeps the waiting-repaint state in the text itself, as a suffix.
 * Marking and clearing both test the end of the string for kPendingMark, so repeated calls do no
 * harm: "Orders" becomes "Orders *" once and goes back to "Orders".
 */
#include "console/display/DspCaption.h"

namespace tw::display {

namespace dsp_caption {

const QString kPendingMark = QStringLiteral(" *");

} // namespace dsp_caption

QString ComposeDisplayCaption(const DspCaptionParts& parts)
{
    QString caption;
    if (parts.definitionLoaded) {
        // The match with "Custom" is case-sensitive; "custom" is shown as a name of its own.
        caption = !parts.displayName.isEmpty() && parts.displayName != QStringLiteral("Custom") ? parts.displayName
                                                                                                : parts.definitionTitle;
        if (parts.trended)
            caption += QStringLiteral(" (Trending Enabled)");
    } else {
        caption = parts.windowTitle;
        if (parts.customDisplay)
            caption += QStringLiteral(": (No Definition)");
    }
    if (!parts.suffix.isEmpty())
        caption += QStringLiteral(" (") + parts.suffix + QLatin1Char(')');
    return caption;
}

QString MarkRepaintPending(const QString& caption)
{
    return caption.endsWith(dsp_caption::kPendingMark) ? caption : caption + dsp_caption::kPendingMark;
}

QString ClearRepaintMark(const QString& caption)
{
    return caption.endsWith(dsp_caption::kPendingMark) ? caption.chopped(dsp_caption::kPendingMark.size()) : caption;
}

QString DisplayTabText(const QString& caption)
{
    // QString::remove edits in place, hence the copy.
    QString text = caption;
    return text.remove(dsp_caption::kPendingMark);
}

} // namespace tw::display
