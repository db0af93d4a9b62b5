#pragma once
// A favourites tree held in memory, as the favourites store gives it to the
// main frame: folders and favourites numbered in pre-order from 1 (the root
// is 0), each favourite counting how often it was opened.

#include "console/selection/Favourites.h"

#include <memory>
#include <vector>

namespace tw::selection::sample_favourites {

class SampleNode final : public FavouriteNode {
public:
    SampleNode(QString caption, int type)
        : m_caption(std::move(caption))
        , m_type(type)
    {
    }

    SampleNode& Add(const QString& caption, int type)
    {
        m_children.push_back(std::make_unique<SampleNode>(caption, type));
        return *m_children.back();
    }
    // Numbers this node and those below it from `first`; the next number.
    int Renumber(int first)
    {
        m_number = first++;
        for (const auto& child : m_children)
            first = child->Renumber(first);
        return first;
    }
    SampleNode* Find(int number)
    {
        if (m_number == number)
            return this;
        for (const auto& child : m_children) {
            if (SampleNode* found = child->Find(number))
                return found;
        }
        return nullptr;
    }

    int GetNumber() const override { return m_number; }
    QString GetCaption() const override { return m_caption; }
    int GetType() const override { return m_type; }
    int GetChildCount() const override { return int(m_children.size()); }
    FavouriteNode* GetChild(int index) override
    {
        return index >= 0 && index < GetChildCount() ? m_children[std::size_t(index)].get() : nullptr;
    }
    int GetImage() const override { return image; }
    bool IsAvailable() const override { return available; }
    QStringList GetAccessLines() const override { return accessLines; }
    void Open() override { ++opened; }

    int image = 0;
    bool available = true;
    QStringList accessLines;
    int opened = 0;

private:
    QString m_caption;
    int m_type;
    int m_number = -1;
    std::vector<std::unique_ptr<SampleNode>> m_children;
};

// The current collection is the root's children; call Renumber after
// changing the tree.
class SampleFavourites final : public Favourites {
public:
    SampleNode& Add(const QString& caption, int type) { return m_root.Add(caption, type); }
    void Renumber() { m_root.Renumber(0); }

    SampleNode* Find(int number) { return m_root.Find(number); }

    QString GetCollectionName() const override { return collectionName; }
    int GetFavouriteCount() const override { return m_root.GetChildCount(); }
    FavouriteNode* GetFavourite(int index) override { return m_root.GetChild(index); }
    FavouriteNode* FindFavourite(int number) override { return m_root.Find(number); }

    QString collectionName = QStringLiteral("Default Collection");

private:
    SampleNode m_root { QStringLiteral("Default Collection"), FavouriteNode::kFolder };
};

} // namespace tw::selection::sample_favourites
