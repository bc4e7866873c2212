/*
 * Gathers submitted lists in one process-wide vector; sorting waits until Take, so Pending shows
 * them unsorted.
 */
#include "platform/render/UiRenderQueue.h"

#include "platform/render/UiDrawList.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<UiDrawList>& Lists() {
    static std::vector<UiDrawList> lists;
    return lists;
}
} // namespace

void UiRenderQueue::Submit(UiDrawList list) { Lists().push_back(std::move(list)); }

const std::vector<UiDrawList>& UiRenderQueue::Pending() { return Lists(); }

std::vector<UiDrawList> UiRenderQueue::Take() {
    std::vector<UiDrawList> out;
    // The swap leaves the queue empty and gives the caller ownership.
    out.swap(Lists());
    // Submitted orders 1, 0, 1 come out as second, first, third.
    std::stable_sort(out.begin(), out.end(),
                     [](const UiDrawList& a, const UiDrawList& b) { return a.sortOrder < b.sortOrder; });
    return out;
}

void UiRenderQueue::Clear() { Lists().clear(); }

} // namespace platform
