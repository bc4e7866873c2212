/*
 * Flattens the hierarchy under each active root canvas into one list of items, each holding a
 * graphic with its screen map, rect, opacity and hit-test flag. Every draw group keeps indices
 * into that list in paint order. Drawing walks groups and indices forwards and hit tests walk them
 * backwards, so what is painted last is hit first. Finger events use the hit test to find a
 * handler, and the one found at finger down receives that finger's later events. Hit tests reuse a
 * layout within a frame unless MarkDirty was called, while building draw lists always lays out
 * afresh.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Fingers.h"
#include "platform/input/TextInput.h"
#include "platform/render/Screen.h"
#include "platform/render/UiRenderQueue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <typeinfo>

namespace platform {

// After the input it reads.
const bool UI_MODULE = EngineModule::Register("ui", EnginePhase::Interaction, 10,
                                              [](Engine& e) { return std::make_unique<UiSystem>(e); });

namespace {
constexpr int DEFAULT_DRAG_THRESHOLD = 10; // pixels, without an EventSystem component

// A plain Transform inside a canvas keeps its parent's rect and moves, turns and scales it.
UiAffine PlainLocal(const Transform* t) {
    Vector3 p = t->LocalPosition(), s = t->LocalScale();
    Quaternion q = t->LocalRotation();
    // The axes are scaled first, then rotated, and only their x and y are kept, so a turn out of
    // the plane shortens them. With scale (2, 1) and a quarter turn about z, x becomes (0, 2) and
    // y becomes (-1, 0).
    Vector3 x = q * Vector3(s.x, 0, 0), y = q * Vector3(0, s.y, 0);
    UiAffine m = UiAffine::FromAxes({x.x, x.y}, {y.x, y.y});
    // FromAxes leaves the translation at zero, so the position is filled in separately.
    m.tx = p.x;
    m.ty = p.y;
    return m;
}

// Casts across to the interface. Null comes back both for a null component and for one that
// doesn't implement IPointerHandler, so callers can chain it without a test of their own.
IPointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<IPointerHandler*>(c) : nullptr; }

template <class T>
void AddOnce(std::vector<T*>& v, T* item) {
    // A repeated registration keeps the first position, which matters for canvases (ties in sort
    // order) and event systems (the front one is used).
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}
} // namespace

UiSystem* UiSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

UiSystem::UiSystem(Engine& engine) : _engine(engine) {
    Fingers::OnFingerDown().Add(this, [this](const Finger& f) { OnFingerDown(f); });
    Fingers::OnFingerUpdate().Add(this, [this](const Finger& f) { OnFingerUpdate(f); });
    Fingers::OnFingerUp().Add(this, [this](const Finger& f) { OnFingerUp(f); });
    Fingers::SetGuiTest([this](Vector2 p) { return IsOverUI(p); });
}

// The callbacks registered in the constructor capture this, so each has to be taken back before
// the object goes away.
UiSystem::~UiSystem() {
    Fingers::OnFingerDown().Remove(this);
    Fingers::OnFingerUpdate().Remove(this);
    Fingers::OnFingerUp().Remove(this);
    Fingers::SetGuiTest(nullptr);
    TextInput::SetWanted(false);
}

// ---- registries ---------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas* c) {
    AddOnce(_canvases, c);
    MarkDirty();
}

void UiSystem::RemoveCanvas(Canvas* c) {
    std::erase(_canvases, c);
    MarkDirty();
}

void UiSystem::AddSelectable(Selectable* s) { AddOnce(_selectables, s); }
void UiSystem::RemoveSelectable(Selectable* s) { std::erase(_selectables, s); }
void UiSystem::AddEventSystem(EventSystem* e) { AddOnce(_eventSystems, e); }
void UiSystem::RemoveEventSystem(EventSystem* e) { std::erase(_eventSystems, e); }

// The unchecked cast holds because SetFocusedField is the one place that assigns _focused, and it
// accepts nothing but an InputField.
InputField* UiSystem::FocusedField() const { return static_cast<InputField*>(_focused.Get()); }

void UiSystem::SetFocusedField(InputField* field) {
    InputField* old = FocusedField();
    // Setting the same field again does nothing; without this exit the field would be deactivated
    // while still holding the focus.
    if (old == field) return;
    // The new focus is stored before the old field is deactivated, so code run by
    // DeactivateInputField already sees the new field as focused.
    _focused = field;
    TextInput::SetWanted(field != nullptr);
    if (old) old->DeactivateInputField();
}

// ---- frame --------------------------------------------------------------------------------------

void UiSystem::PollEvents() {
    if (InputField* f = FocusedField()) {
        if (!TextInput::FrameText().empty() || TextInput::FrameBackspaces() > 0 || TextInput::FrameSubmitted())
            f->ApplyTyped(TextInput::FrameText(), TextInput::FrameBackspaces(), TextInput::FrameSubmitted());
    }
}

void UiSystem::Render() {
    float dt = _engine.GetTime().unscaledDeltaTime;
    // Tints advance before the meshes are built, so the lists submitted below can show this
    // frame's colours.
    for (size_t i = 0; i < _selectables.size(); ++i) _selectables[i]->UpdateTint(dt);
    std::vector<UiDrawList> lists;
    BuildDrawLists(lists);
    for (auto& l : lists) UiRenderQueue::Submit(std::move(l));
}

void UiSystem::BuildDrawLists(std::vector<UiDrawList>& out) {
    Layout();
    for (size_t g : _groupOrder) {
        _mesh.Clear();
        for (size_t i : _itemsByGroup[g]) {
            const Item& item = _items[i];
            // A fully transparent item is left out of the drawing only. It stays in _items, so it
            // can still be hit unless its blocks flag is off.
            if (item.alpha <= 0) continue;
            _mesh.Begin(item.toScreen, Color(1, 1, 1, item.alpha), item.scissor);
            item.graphic->PopulateMesh(_mesh, item.rect);
        }
        // A group that produced no geometry yields no list. The others are appended from bottom to
        // top.
        if (!_mesh.Empty()) out.push_back(_mesh.Take(_groups[g].sortOrder));
    }
}

// ---- layout -------------------------------------------------------------------------------------

void UiSystem::EnsureLayout() {
    // Several hit tests in one frame share a single layout. A widget moved in between without
    // MarkDirty keeps its old place here until the next frame or a LayoutNow call.
    if (_dirty || _layoutFrame != _engine.GetTime().frameCount) Layout();
}

// Returns the index of the new group, which is also its index in _itemsByGroup. Groups are added
// one at a time, so growing that vector by one entry is enough; it may stay longer than _groups,
// and _groupOrder never refers to the surplus.
size_t UiSystem::AddGroup(Canvas* canvas, int sortOrder) {
    _groups.push_back({canvas, sortOrder, _groups.size()});
    // Item lists are kept between layouts so their storage is reused.
    if (_itemsByGroup.size() < _groups.size()) _itemsByGroup.emplace_back();
    _itemsByGroup[_groups.size() - 1].clear();
    return _groups.size() - 1;
}

void UiSystem::Layout() {
    _items.clear();
    _groups.clear();
    Vector2 screen{float(Screen::Width()), float(Screen::Height())};
    for (size_t ci = 0; ci < _canvases.size(); ++ci) {
        Canvas* canvas = _canvases[ci];
        // Nested canvases are skipped here because VisitObject reaches them while walking their
        // root's subtree.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        float scale = canvas->ScaleFactor();
        size_t g = AddGroup(canvas, canvas->SortingOrder());
        Transform* t = canvas->GetTransform();
        UiAffine toScreen;
        Rect rect;
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            rt->LayoutAsRoot(screen, scale);
            toScreen = rt->LocalToScreen();
            rect = rt->LaidOutRect();
        } else {
            // Without a RectTransform the canvas covers the screen with its origin at the centre.
            // For 1920x1080 at scale 2 the rect is 960x540 starting at (-480, -270); that corner
            // scales to (-960, -540) and the shift by (960, 540) puts it at pixel (0, 0).
            Vector2 size = screen / scale;
            rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
            toScreen = UiAffine::Translate(screen * 0.5f) * UiAffine::Scale({scale, scale});
        }
        VisitObject(t, toScreen, rect, GroupState{g, 1, true, std::nullopt}, true);
    }
    _groupOrder.resize(_groups.size());
    for (size_t i = 0; i < _groups.size(); ++i) _groupOrder[i] = i;
    // The sort must be stable: groups with equal orders keep the order they were added in, so a
    // later canvas or a nested group lands on top. Orders 5, 0, 5 give the group sequence 1, 0, 2.
    std::stable_sort(_groupOrder.begin(), _groupOrder.end(), [this](size_t a, size_t b) {
        return _groups[a].sortOrder < _groups[b].sortOrder;
    });
    _layoutFrame = _engine.GetTime().frameCount;
    _dirty = false;
}

// Fills the caller's lists in component order and keeps the first canvas found, or null. Enabled
// states aren't looked at because the result may be cached; VisitObject tests them on each layout.
void UiSystem::SortComponents(GameObject* go, std::vector<Graphic*>& graphics, std::vector<CanvasGroup*>& groups,
                              Canvas*& canvas) {
    graphics.clear();
    groups.clear();
    canvas = nullptr;
    const auto& comps = go->Components();
    for (size_t i = 1; i < comps.size(); ++i) { // 0 is the transform
        Component* c = comps[i].get();
        // A component marked for destruction can still be in the object's list, and its pointer
        // must not get into the cache.
        if (c->IsDestroyMarked()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) graphics.push_back(g);
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) groups.push_back(cg);
        else if (auto* cv = dynamic_cast<Canvas*>(c); cv && !canvas) canvas = cv;
    }
}

void UiSystem::Visit(Transform* t, const UiAffine& parentToScreen, const Rect& parentRect, GroupState state) {
    // Returning here drops the whole subtree, since children are reached only through VisitObject.
    if (!t->GetGameObject()->ActiveInHierarchy()) return;
    // Exact type first: a failed dynamic_cast costs string compares, and nearly every node is one.
    auto* rt = typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : dynamic_cast<RectTransform*>(t);
    if (rt) {
        rt->Layout(parentToScreen, parentRect);
        VisitObject(t, rt->LocalToScreen(), rt->LaidOutRect(), state, false);
    } else {
        // The right-hand map applies first: local to parent, then parent to screen.
        VisitObject(t, parentToScreen * PlainLocal(t), parentRect, state, false);
    }
}

void UiSystem::VisitObject(Transform* t, const UiAffine& toScreen, const Rect& rect, GroupState state, bool root) {
    GameObject* go = t->GetGameObject();
    // Which components matter is cached on rect transforms until a UI component changes.
    thread_local std::vector<Graphic*> plainGraphics;
    // These scratch lists are shared by every level of the recursion. A child with a plain
    // transform overwrites them, so the loops over groups and graphics must finish before the
    // children are visited.
    thread_local std::vector<CanvasGroup*> plainGroups;
    const std::vector<Graphic*>* graphics;
    const std::vector<CanvasGroup*>* groups;
    Canvas* canvas;
    auto* rt = typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : dynamic_cast<RectTransform*>(t);
    if (rt) {
        // MarkDirty raises _epoch, which makes every cached list stale at once without touching
        // the transforms; each is refilled when next visited.
        if (rt->_ui.epoch != _epoch) {
            SortComponents(go, rt->_ui.graphics, rt->_ui.groups, rt->_ui.canvas);
            rt->_ui.epoch = _epoch;
        }
        graphics = &rt->_ui.graphics;
        groups = &rt->_ui.groups;
        canvas = rt->_ui.canvas;
    } else {
        SortComponents(go, plainGraphics, plainGroups, canvas);
        graphics = &plainGraphics;
        groups = &plainGroups;
    }
    if (canvas && !root) {
        // A disabled nested canvas hides its subtree; an overriding one starts its own list.
        if (!canvas->Enabled()) return;
        // The state was passed by value, so the new group applies to this object and its
        // descendants but not to siblings. Alpha and blocking still carry over from the parent.
        if (canvas->OverrideSorting()) state.group = AddGroup(canvas, canvas->SortingOrder());
    }
    // Opacity multiplies down the tree: 0.5 inherited and 0.4 here give 0.2, or 0.4 when parent
    // groups are ignored. Blocking, once off, stays off below until a group ignores its parents.
    for (CanvasGroup* cg : *groups) {
        if (!cg->Enabled()) continue;
        if (cg->IgnoreParentGroups()) {
            state.alpha = cg->Alpha();
            state.blocks = cg->BlocksRaycasts();
        } else {
            state.alpha *= cg->Alpha();
            state.blocks = state.blocks && cg->BlocksRaycasts();
        }
    }
    for (Graphic* g : *graphics) {
        if (!g->Enabled()) continue;
        // The index is taken before the item is appended, so it points at the item added next. An
        // object's own graphics precede its children's, which puts children on top.
        _itemsByGroup[state.group].push_back(_items.size());
        _items.push_back({g, state.group, toScreen, rect, state.alpha, state.blocks, state.scissor});
    }
    const auto& children = t->Children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i], toScreen, rect, state);
}

// ---- hit testing --------------------------------------------------------------------------------

void UiSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    EnsureLayout();
    for (auto g = _groupOrder.rbegin(); g != _groupOrder.rend(); ++g) {
        const auto& items = _itemsByGroup[*g];
        // Counts down from the last index through 0 without the unsigned counter wrapping inside
        // the body; an empty group is skipped.
        for (size_t k = items.size(); k-- > 0;) {
            const Item& item = _items[items[k]];
            // The graphic's state is asked again because the items date from the last layout.
            if (!item.blocks || !item.graphic->RaycastTarget() || !item.graphic->IsActiveAndEnabled()) continue;
            if (item.scissor && !item.scissor->Contains(p)) continue;
            Vector2 local;
            // A map flattened to a line or point, such as one with zero scale, has no inverse, so
            // its graphic can't be hit.
            if (!item.toScreen.TryInverse(p, local) || !item.graphic->HitTest(local, item.rect)) continue;
            out.push_back({item.graphic->GetGameObject(), item.graphic, _groups[*g].sortOrder, int(k)});
        }
    }
}

// Applies the same tests in the same order as RaycastAll but stops at the first hit, so it needs
// no result list.
Graphic* UiSystem::RaycastTop(Vector2 p) {
    EnsureLayout();
    for (auto g = _groupOrder.rbegin(); g != _groupOrder.rend(); ++g) {
        const auto& items = _itemsByGroup[*g];
        for (size_t k = items.size(); k-- > 0;) {
            const Item& item = _items[items[k]];
            if (!item.blocks || !item.graphic->RaycastTarget() || !item.graphic->IsActiveAndEnabled()) continue;
            if (item.scissor && !item.scissor->Contains(p)) continue;
            Vector2 local;
            if (item.toScreen.TryInverse(p, local) && item.graphic->HitTest(local, item.rect)) return item.graphic;
        }
    }
    return nullptr;
}

// Only the topmost graphic counts: its object becomes the target, and the search climbs from there
// to the nearest usable handler. A label inside a button gives the label as target and the button
// as handler. A graphic with no handler on itself or its ancestors hides any widget beneath it.
Component* UiSystem::HandlerAt(Vector2 p, GameObject** target) {
    Graphic* top = RaycastTop(p);
    *target = top ? top->GetGameObject() : nullptr;
    for (Transform* t = top ? top->GetTransform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->GetGameObject()->Components())
            if (AsHandler(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyMarked()) return c.get();
    }
    return nullptr;
}

// ---- pointers -----------------------------------------------------------------------------------

UiSystem::Pointer* UiSystem::FindPointer(int id) {
    // The result points into _pointers and goes stale once an entry is added or removed.
    for (auto& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

int UiSystem::DragThreshold() const {
    EventSystem* es = FirstEventSystem();
    return es ? es->PixelDragThreshold() : DEFAULT_DRAG_THRESHOLD;
}

PointerEventData UiSystem::MakeEvent(const Pointer& p, Vector2 position, GameObject* target) const {
    PointerEventData e;
    e.PointerId = p.id;
    e.Position = position;
    e.PressPosition = p.pressPosition;
    // Measured from the last stored position, so lastPosition may be updated only after the events
    // for a move have been made.
    e.Delta = position - p.lastPosition;
    e.Target = target;
    e.Dragging = p.dragging;
    return e;
}

void UiSystem::OnFingerDown(const Finger& f) {
    // Drops any entry left under this index, so a finger never has two.
    std::erase_if(_pointers, [&](const Pointer& p) { return p.id == f.Index; });
    GameObject* target = nullptr;
    Component* handler = HandlerAt(f.ScreenPosition, &target);
    // A tap anywhere but on the field being edited ends the edit.
    if (InputField* focused = FocusedField(); focused && static_cast<Component*>(focused) != handler)
        focused->DeactivateInputField();
    // The entry is stored even when no handler was hit; such a finger is still tracked but sends
    // no events.
    Pointer p{f.Index, handler, handler, f.ScreenPosition, f.ScreenPosition, false};
    _pointers.push_back(p);
    if (auto* h = AsHandler(p.pressed.Get())) h->OnPointerDown(MakeEvent(p, f.ScreenPosition, target));
}

void UiSystem::OnFingerUpdate(const Finger& f) {
    Pointer* found = FindPointer(f.Index);
    if (!found) return;
    // Handlers may lift fingers or destroy widgets: work on a copy and store it back after.
    Pointer p = *found;
    Vector2 pos = f.ScreenPosition;
    bool moved = pos != p.lastPosition;
    GameObject* target = nullptr;
    // A finger at rest keeps its last handler, which saves a hit test; target then stays null.
    Component* now = moved ? HandlerAt(pos, &target) : p.over.Get();
    Component* pressed = p.pressed.Get();
    if (now != p.over.Get()) {
        // Enter and exit go only to the pressed widget, as the finger leaves it or comes back.
        // Other handlers it slides over hear nothing.
        if (pressed && p.over.Get() == pressed) AsHandler(pressed)->OnPointerExit(MakeEvent(p, pos, target));
        if (pressed && now == pressed) AsHandler(pressed)->OnPointerEnter(MakeEvent(p, pos, target));
        p.over = now;
    }
    // Distance counts from the press point, and the flag stays set even if the finger returns.
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
    // starts a drag.
    if (!p.dragging && Vector2::Distance(pos, p.pressPosition) >= float(DragThreshold())) p.dragging = true;
    // OnDrag is sent for every move, even below the threshold; the event's Dragging flag tells the
    // two apart. The pressed widget is fetched again because the calls above may have destroyed
    // it.
    if (moved && (pressed = p.pressed.Get())) AsHandler(pressed)->OnDrag(MakeEvent(p, pos, target));
    p.lastPosition = pos;
    // A handler may have removed this finger's entry or made the vector reallocate, so it is
    // looked up again and the copy is dropped if it's gone.
    if (Pointer* again = FindPointer(f.Index)) *again = p;
}

void UiSystem::OnFingerUp(const Finger& f) {
    Pointer* found = FindPointer(f.Index);
    if (!found) return;
    Pointer p = *found;
    // Removed before any handler runs, so code called from there no longer finds this finger.
    std::erase_if(_pointers, [&](const Pointer& q) { return q.id == f.Index; });
    Component* pressed = p.pressed.Get();
    if (!pressed) return;
    GameObject* target = nullptr;
    Component* now = HandlerAt(f.ScreenPosition, &target);
    PointerEventData e = MakeEvent(p, f.ScreenPosition, target);
    // The release is reported wherever the finger lifts and also when it was cancelled; only the
    // click below depends on those.
    AsHandler(pressed)->OnPointerUp(e);
    // Click: down and up on the same widget, lifted by the player.
    if (!f.Cancelled && now == pressed && (pressed = p.pressed.Get()) && pressed->IsActiveAndEnabled())
        AsHandler(pressed)->OnPointerClick(e);
}

} // namespace platform
