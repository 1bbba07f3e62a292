"""The window through the real accessibility stack (AT-SPI on a private
session bus, a private X server): every control shown on each page has a
role and a name; a slider set through the Value interface changes the
profile that Apply writes; buttons are pressed through the Action interface.
And the keyboard alone (xdotool keys, the pointer never moves) does what
clicks do: the virtual mouse ends with the same bytes."""

import re
import unittest

import pyatspi

from vorla_world import CONTROL_ROLES, Events, World, wait_for

PAGES = ["Buttons", "Macros", "DPI & Lighting", "Support"]


def settled(world, limit=20.0):
    """The mouse's content once it stays the same for a second."""
    last = world.mouse()
    stable_since = None
    import time
    until = time.monotonic() + limit
    while time.monotonic() < until:
        time.sleep(0.25)
        now = world.mouse()
        if now == last:
            stable_since = stable_since or time.monotonic()
            if time.monotonic() - stable_since >= 1.0:
                return now
        else:
            last, stable_since = now, None
    return last


class WindowAtspiTest(unittest.TestCase):
    def setUp(self):
        self.world = World()

    def tearDown(self):
        self.world.close()

    def open_page(self, name):
        tab = self.world.find(role=pyatspi.ROLE_PAGE_TAB, name=name)
        self.assertIsNotNone(tab, name)
        World.press(tab)
        self.assertTrue(wait_for(lambda: tab.getState().contains(pyatspi.STATE_CHECKED)), name)

    def test_every_shown_control_has_a_role_and_a_name(self):
        for page in PAGES:
            self.open_page(page)
            unnamed, unknown, controls = [], [], 0
            for o in self.world.nodes(self.world.window):
                role = o.getRole()
                if role in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID):
                    unknown.append(o.name)
                if role in CONTROL_ROLES:
                    controls += 1
                    if not (o.name or "").strip():
                        unnamed.append("%s at %s" % (o.getRoleName(), World.centre(o)))
            self.assertEqual(unnamed, [], page)
            self.assertEqual(unknown, [], page)
            self.assertGreater(controls, 10, page)
            page_filler = self.world.find(name=page, role=pyatspi.ROLE_FILLER)
            self.assertIsNotNone(page_filler, "the page is named as its tab: " + page)

    def test_slider_value_and_button_action(self):
        events = Events("object:property-change:accessible-value", "object:state-changed:checked",
                        "object:state-changed:focused")
        self.addCleanup(events.close)
        self.open_page("DPI & Lighting")
        slider = wait_for(lambda: self.world.find(role=pyatspi.ROLE_SLIDER, name="DPI level 1"))
        self.assertIsNotNone(slider)
        value = slider.queryValue()
        self.assertLess(value.minimumValue, value.maximumValue)
        before = settled(self.world)
        value.currentValue = value.maximumValue
        self.assertTrue(wait_for(lambda: value.currentValue == value.maximumValue))
        # The value display beside the slider follows, as after a drag.
        shown = str(int(value.maximumValue))
        self.assertTrue(wait_for(lambda: self.world.find(role=pyatspi.ROLE_LABEL, name=shown)), shown)
        # A screen reader hears the new value, and the box's tick as it changes.
        self.assertTrue(wait_for(lambda: events.seen("object:property-change:accessible-value", "DPI level 1")))
        box = self.world.find(role=pyatspi.ROLE_CHECK_BOX, name="DPI level 6 on")
        World.press(box)
        self.assertTrue(wait_for(lambda: events.seen("object:state-changed:checked", "DPI level 6 on")))
        World.press(box)
        World.press(self.world.find(role=pyatspi.ROLE_PUSH_BUTTON, name="Apply"))
        after = wait_for(lambda: (lambda now: now if now["general"] != before["general"] else None)(self.world.mouse()))
        self.assertTrue(after, "Apply through the Action interface wrote the new level")

    def test_keyboard_only_gives_the_same_bytes_as_clicks(self):
        by_keys = self.run_steps(keys=True)
        self.world.close()
        self.world = World()
        by_clicks = self.run_steps(keys=False)
        self.assertEqual(by_keys, by_clicks)

    # The same four steps, by keys or by clicks.
    def run_steps(self, keys):
        w = self.world
        w.focus_window()

        def tab_to(name=None, prefix=None):
            for _ in range(120):
                f = w.focused()
                if f is not None and ((name is not None and f.name == name) or
                                      (prefix is not None and (f.name or "").startswith(prefix))):
                    return f
                w.keys("Tab")
            self.fail("Tab never reached %s" % (name or prefix))

        def menu_item(name):
            return wait_for(lambda: w.find(role=pyatspi.ROLE_MENU_ITEM, name=name))

        # 1. Button 3 gets "Right click".
        if keys:
            tab_to(prefix="Button 3:")
            w.keys("space")
            self.assertTrue(menu_item("Right click"))
            w.keys("Down", "Return")  # opened by a key, the menu starts on its first row
        else:
            w.click(w.find(prefix="Button 3:"))
            w.click(menu_item("Right click"))
        self.assertTrue(wait_for(lambda: w.find(name="Button 3: Right click")))

        # 2. DPI level 2 off and on again.
        if keys:
            w.keys("ctrl+Tab", "ctrl+Tab")
        else:
            w.click(w.find(role=pyatspi.ROLE_PAGE_TAB, name="DPI & Lighting"))
        box = wait_for(lambda: w.find(role=pyatspi.ROLE_CHECK_BOX, name="DPI level 2 on"))
        self.assertTrue(box)
        self.assertTrue(box.getState().contains(pyatspi.STATE_CHECKED))
        if keys:
            tab_to(name="DPI level 2 on")
            w.keys("space")
            self.assertTrue(wait_for(lambda: not box.getState().contains(pyatspi.STATE_CHECKED)))
            w.keys("space")
        else:
            w.click(box)
            self.assertTrue(wait_for(lambda: not box.getState().contains(pyatspi.STATE_CHECKED)))
            w.click(box)
        self.assertTrue(wait_for(lambda: box.getState().contains(pyatspi.STATE_CHECKED)))

        # 3. Profile 1 is renamed "Keys".
        if keys:
            tab_to(name="Profile")
            w.keys("Return")
            self.assertTrue(menu_item("Rename profile"))
            w.keys("Down", "Down", "Return")
        else:
            w.click(w.find(role=pyatspi.ROLE_PUSH_BUTTON, name="Profile"))
            w.click(menu_item("Rename profile"))
        field = wait_for(lambda: w.find(role=pyatspi.ROLE_TEXT))
        self.assertTrue(field, "the name box opens")
        if not keys:
            w.click(field)
        w.type_text("Keys")
        if keys:
            w.keys("Return")
        else:
            w.click(w.find(role=pyatspi.ROLE_PUSH_BUTTON, name="OK"))
        self.assertTrue(wait_for(lambda: w.find(role=pyatspi.ROLE_RADIO_BUTTON, name="Profile 1: Keys")))
        # The private X server has no window manager to give the keyboard back
        # to the main window when the box closes: the test does (no pointer).
        w.focus_window()

        # 4. Apply.
        before = w.mouse()
        if keys:
            tab_to(name="Apply")
            w.keys("space")
        else:
            w.click(w.find(role=pyatspi.ROLE_PUSH_BUTTON, name="Apply"))
        self.assertTrue(wait_for(lambda: w.mouse() != before, 20), "Apply wrote the mouse")
        # The profile list without the ids (a profile's id is made when it is).
        names = re.sub(r"0x[0-9a-f]+", "", w.ctl("profile", "list"))
        return settled(w), names


if __name__ == "__main__":
    unittest.main(verbosity=2)
