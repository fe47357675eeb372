// Not Bound: the page components are instantiated by StackView and Loader,
// outside the context they are declared in.
import QtQuick
import QtQuick.Controls.Basic
import Orvo

// Shows one of the router's page stacks (AppRouter.rootPages or
// shellPages). Pages that stay on the stack keep their state; the rest are
// popped, pushed or replaced to match the list.
StackView {
    id: stack

    property var pages: []

    onPagesChanged: sync()
    // The page on top holds the keyboard focus of this navigator.
    onCurrentItemChanged: if (currentItem) currentItem.focus = true
    Component.onCompleted: sync()

    function sync() {
        const wanted = pages;
        let keep = 0;
        while (keep < depth && keep < wanted.length
               && get(keep, StackView.DontLoad)?.page?.key === wanted[keep].key)
            ++keep;
        if (keep === depth && keep === wanted.length)
            return;
        if (keep === 0) {
            if (wanted.length === 0) {
                clear();
                return;
            }
            replace(null, pageComponent, {page: wanted[0]});
        } else if (keep < depth) {
            const leaving = [];
            for (let i = keep; i < depth; ++i)
                leaving.push(get(i, StackView.DontLoad)?.screen);
            pop(get(keep - 1), keep === wanted.length ? StackView.PopTransition : StackView.Immediate);
            // Once the page below shows again: a screen may hand something
            // back to it (a cover flying home).
            for (const screen of leaving)
                screen?.leaving?.();
        }
        for (let i = Math.max(keep, 1); i < wanted.length; ++i)
            push(pageComponent, {page: wanted[i]});
    }

    Component {
        id: pageComponent
        RoutePage {}
    }

    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
    replaceEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    replaceExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }
}
