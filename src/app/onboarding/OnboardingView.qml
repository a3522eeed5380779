pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ovalith

// The onboarding: welcome, tool installation, done; a step indicator beneath that fades in a
// second after the onboarding appears. New steps come in from the trailing edge.
FocusScope {
    id: view
    required property OnboardingViewModel onboarding
    required property InstallerViewModel installer
    required property AppActions actions

    // 600 by 400, or as much as the step shown and the indicator need in a larger font.
    implicitWidth: Math.max(600, Math.ceil(view.shownStep ? view.shownStep.implicitWidth : 0),
                            Math.ceil(indicatorRow.implicitWidth) + 2 * Theme.padding)
    implicitHeight: Math.max(400, Math.ceil(view.shownStep ? view.shownStep.implicitHeight : 0)
                                  + indicator.Layout.preferredHeight + 1)

    property Item shownStep: null
    property string shownStepName: ""

    Component.onCompleted: {
        view.onboarding.shown()
        view.showStep(view.onboarding.currentStep)
    }
    Component.onDestruction: view.onboarding.hidden()

    Connections {
        target: view.onboarding
        function onCurrentStepChanged() { view.showStep(view.onboarding.currentStep) }
    }

    function componentFor(name) {
        return name === "installation" ? installationStep : name === "done" ? doneStep : startStep
    }

    function showStep(name) {
        if (view.shownStep && view.shownStepName === name)
            return
        if (leave.running)
            leave.complete()
        if (arrive.running)
            arrive.complete()
        const old = view.shownStep
        const oldName = view.shownStepName
        const properties = old ? { "stepName": name, "x": stage.width, "opacity": 0 }
                               : { "stepName": name }
        const item = view.componentFor(name).createObject(stage, properties)
        view.shownStep = item
        view.shownStepName = name
        item.forceActiveFocus()
        if (!old)
            return
        // The welcome leaves upwards; the others towards the leading edge.
        leaveMove.property = oldName === "start" ? "y" : "x"
        leaveMove.to = oldName === "start" ? -stage.height : -stage.width
        leave.target = old
        leave.start()
        arrive.target = item
        arrive.start()
    }

    ParallelAnimation {
        id: arrive
        property Item target: null
        NumberAnimation { target: arrive.target; property: "x"; to: 0; duration: 1000; easing.type: Easing.OutCubic }
        NumberAnimation { target: arrive.target; property: "opacity"; to: 1; duration: 1000; easing.type: Easing.OutCubic }
    }
    ParallelAnimation {
        id: leave
        property Item target: null
        NumberAnimation { id: leaveMove; target: leave.target; property: "x"; duration: 1000; easing.type: Easing.OutCubic }
        NumberAnimation { target: leave.target; property: "opacity"; to: 0; duration: 1000; easing.type: Easing.OutCubic }
        onFinished: {
            if (leave.target)
                leave.target.destroy()
            leave.target = null
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: stage
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.separator
            opacity: indicator.opacity
        }
        Rectangle {
            id: indicator
            Layout.fillWidth: true
            Layout.preferredHeight: 59
            color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.85)
            opacity: view.onboarding.stepOpacity
            Behavior on opacity { NumberAnimation { duration: 2000; easing.type: Easing.OutCubic } }

            Row {
                id: indicatorRow
                anchors.centerIn: parent
                spacing: 8
                Repeater {
                    model: view.onboarding.steps
                    delegate: Row {
                        id: stepItem
                        required property var modelData
                        required property int index
                        spacing: 8
                        OnboardingStepEntry {
                            anchors.verticalCenter: parent.verticalCenter
                            title: stepItem.modelData.title
                            number: stepItem.modelData.number
                            completed: stepItem.modelData.completed
                            secondary: stepItem.modelData.secondary
                            opacity: stepItem.modelData.opacity
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: stepItem.index < view.onboarding.steps.length - 1
                            text: "→"
                            color: Theme.secondaryText
                        }
                    }
                }
            }
        }
    }

    Component {
        id: startStep
        OnboardingStartStep {
            property string stepName
            width: stage.width
            height: stage.height
            onboarding: view.onboarding
        }
    }
    Component {
        id: installationStep
        InstallerView {
            property string stepName
            width: stage.width
            height: stage.height
            installer: view.installer
            inOnboarding: true
            onNextClicked: view.onboarding.next()
        }
    }
    Component {
        id: doneStep
        OnboardingDoneStep {
            property string stepName
            width: stage.width
            height: stage.height
            onboarding: view.onboarding
            actions: view.actions
        }
    }
}
