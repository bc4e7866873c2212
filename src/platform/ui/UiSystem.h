// The UI module's per-engine system: keeps the enabled canvases and widgets, lays every canvas
// out, routes fingers to widgets (EventSystem's rules) and submits one draw list per canvas
// draw group to the renderer each frame. Created by the engine (module "ui", order 200: its
// Render runs before the renderer's, which draws the lists). Main thread only.
//
// Frame: platform events (fingers raise the pointer events, typed text reaches the focused
// field) ... Render: selectable tints fade, layout, meshes, UiRenderQueue::Submit.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/UiAffine.h"
#include "platform/ui/UiMesh.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class Canvas;
class CanvasGroup;
class EventSystem;
class Component;
class Graphic;
class InputField;
class Selectable;
class Transform;
struct Finger;
struct PointerEventData;

class UiSystem : public EngineSystem {
public:
    // The current engine's UI system, or null (no engine).
    static UiSystem* Current();

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void PollEvents() override;
    void Render() override;
    void OnSceneObjectsDestroyed() override { MarkDirty(); }

    // Widgets report themselves while enabled.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddSelectable(Selectable* selectable);
    void RemoveSelectable(Selectable* selectable);
    // Something that layout or hit tests depend on changed (enable, disable, destroy).
    void MarkDirty() {
        _dirty = true;
        ++_epoch;
    }

    // Lays out now if anything may have changed since the last layout (a new frame, a widget
    // enabled or disabled).
    void EnsureLayout();
    // Lays every canvas out now (after moving widgets, before reading their screen rects).
    void LayoutNow() { Layout(); }
    // Every raycast target under the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    Graphic* RaycastTop(Vector2 screenPoint);
    bool IsOverUI(Vector2 screenPoint) { return RaycastTop(screenPoint) != nullptr; }

    // Lays out and builds this frame's draw lists without submitting them (tests, benchmarks).
    void BuildDrawLists(std::vector<UiDrawList>& out);

    InputField* FocusedField() const;
    void SetFocusedField(InputField* field);
    // EventSystem components report themselves while enabled; the first holds the settings.
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    EventSystem* FirstEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }

private:
    struct Group {
        Canvas* canvas;
        int sortOrder;
        size_t rank; // order among canvases, for equal sort orders
    };
    struct Item {
        Graphic* graphic;
        size_t group;
        UiAffine toScreen;
        Rect rect;
        float alpha;
        bool blocks;
        std::optional<Rect> scissor;
    };
    struct GroupState {
        size_t group;
        float alpha;
        bool blocks;
        std::optional<Rect> scissor;
    };
    struct Pointer {
        int id;
        Ref<Component> pressed;   // the IPointerHandler it went down on
        Ref<Component> over;      // the handler under it now
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging;
    };

    void Layout();
    void Visit(Transform* t, const UiAffine& parentToScreen, const Rect& parentRect, GroupState state);
    void VisitObject(Transform* t, const UiAffine& toScreen, const Rect& rect, GroupState state, bool root);
    static void SortComponents(GameObject* go, std::vector<Graphic*>& graphics, std::vector<CanvasGroup*>& groups,
                               Canvas*& canvas);
    size_t AddGroup(Canvas* canvas, int sortOrder);
    Component* HandlerAt(Vector2 screenPoint, GameObject** target);
    void OnFingerDown(const Finger& f);
    void OnFingerUpdate(const Finger& f);
    void OnFingerUp(const Finger& f);
    Pointer* FindPointer(int id);
    PointerEventData MakeEvent(const Pointer& p, Vector2 position, GameObject* target) const;
    int DragThreshold() const;

    Engine& _engine;
    std::vector<Canvas*> _canvases;       // enabled, in the order they were enabled
    std::vector<Selectable*> _selectables;
    std::vector<EventSystem*> _eventSystems;
    std::vector<std::vector<size_t>> _itemsByGroup;
    std::vector<Group> _groups;
    std::vector<Item> _items;             // draw order within each group
    std::vector<size_t> _groupOrder;      // groups from bottom to top
    std::vector<Pointer> _pointers;
    Ref<Component> _focused;              // InputField
    std::uint64_t _layoutFrame = ~std::uint64_t(0);
    bool _dirty = true;
    std::uint64_t _epoch = 1;
    UiMesh _mesh;
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool UI_MODULE;

} // namespace platform
