#pragma once
// The states of dialog controls in the settings store, each under the key
// CSettingsStore::FormatControlKey builds from the dialog's template id and
// the control's id (CBaseDialog::ControlId). A control without an id is
// neither saved nor loaded. UI thread only.

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QTabBar;
class QTabWidget;
class QWidget;

namespace tw::settings {

class CSettingsStore;

// False for a null control or one whose id is 0.
bool BuildControlKey(QString& key, quint32 dialogId, const QWidget* control);

// Check boxes and radio buttons: 0 unchecked, 1 checked, 2 partly checked.
// Loading keeps the current state when nothing is stored.
void LoadCheckState(const CSettingsStore& store, quint32 dialogId, QAbstractButton* button);
void SaveCheckState(CSettingsStore& store, quint32 dialogId, const QAbstractButton* button);

// The current tab; a stored index is clamped to the tabs there are, and a
// control without tabs is left alone.
void LoadTabSelection(const CSettingsStore& store, quint32 dialogId, QTabWidget* tabs);
void SaveTabSelection(CSettingsStore& store, quint32 dialogId, const QTabWidget* tabs);
void LoadTabSelection(const CSettingsStore& store, quint32 dialogId, QTabBar* tabs);
void SaveTabSelection(CSettingsStore& store, quint32 dialogId, const QTabBar* tabs);

// The first selected row of an item view; nothing is saved without a
// selection. Loading a stored -1 changes nothing; another index is clamped
// to the rows there are, becomes the only selected row and is scrolled into
// view.
void LoadListSelection(const CSettingsStore& store, quint32 dialogId, QAbstractItemView* view);
void SaveListSelection(CSettingsStore& store, quint32 dialogId, const QAbstractItemView* view);

// The text of any control: a line edit's, a button's, a label's, an
// editable combo box's, a text edit's, else the window title. Loading keeps
// the current text when nothing is stored.
void LoadControlText(const CSettingsStore& store, quint32 dialogId, QWidget* control);
void SaveControlText(CSettingsStore& store, quint32 dialogId, const QWidget* control);

} // namespace tw::settings
