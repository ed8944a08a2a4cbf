<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot frame selection is already in progress.</source>
            <translation>스크린샷 영역 선택이 이미 진행 중입니다.</translation>
        </message>
        <message>
            <source>Screenshot.jpg</source>
            <translation>스크린샷.jpg</translation>
        </message>
        <message>
            <source>Bilingual coverage · Keep clicking and scrolling · Accessibility reading</source>
            <translation>이중 언어 오버레이 · 클릭과 스크롤은 그대로 · 손쉬운 사용으로 읽기</translation>
        </message>
        <message>
            <source>Full screen bilingual coverage</source>
            <translation>전체 화면 이중 언어 오버레이</translation>
        </message>
        <message>
            <source>Global translation is turned off</source>
            <translation>전역 번역이 꺼져 있습니다</translation>
        </message>
        <message>
            <source>This app requires OCR; it is automatically compatible after authorizing screen recording using Diroziriza Vazovozive.</source>
            <translation>이 앱에는 OCR이 필요합니다. Diroziriza Vazovozive에 화면 기록을 허용하면 자동으로 호환됩니다.</translation>
        </message>
        <message>
            <source>There is no translatable text in the current screen.</source>
            <translation>현재 화면에 번역할 수 있는 텍스트가 없습니다.</translation>
        </message>
        <message>
            <source>Translating text at %1$@ · %2$@</source>
            <translation>%1$@의 텍스트 번역 중 · %2$@</translation>
        </message>
        <message>
            <source>View the current target window and step instructions; switch back to the target application after starting the operation.</source>
            <translation>현재 대상 윈도우와 단계 안내를 확인합니다. 작업을 시작하면 대상 앱으로 돌아갑니다.</translation>
        </message>
        <message>
            <source>Screenshot translation and wording</source>
            <translation>스크린샷 번역과 텍스트 추출</translation>
        </message>
        <message>
            <source>Start box selection translation</source>
            <translation>영역 선택 번역 시작</translation>
        </message>
        <message>
            <source>Only text mention (pure OCR)</source>
            <translation>텍스트만 추출(OCR만)</translation>
        </message>
        <message>
            <source>Intelligent merging of paragraph breaks (essays/double columns/English hyphens are automatically merged)</source>
            <translation>문단 줄바꿈 스마트 병합(논문/2단/영어 하이픈 자동 병합)</translation>
        </message>
        <message>
            <source>Apply bilingual coverage</source>
            <translation>이중 언어 오버레이</translation>
        </message>
        <message>
            <source>Read the text in the target application and overlay bilingual text in the original position. The overlay does not intercept the mouse, and you can still click and scroll normally.</source>
            <translation>대상 앱의 텍스트를 읽어 원래 위치에 이중 언어 텍스트를 겹쳐 표시합니다. 오버레이는 마우스를 가로채지 않으므로 평소처럼 클릭하고 스크롤할 수 있습니다.</translation>
        </message>
        <message>
            <source>No app selected</source>
            <translation>선택된 앱 없음</translation>
        </message>
        <message>
            <source>Current target: %1$@</source>
            <translation>현재 대상: %1$@</translation>
        </message>
        <message>
            <source>Stop bilingual coverage</source>
            <translation>이중 언어 오버레이 중지</translation>
        </message>
        <message>
            <source>Enable bilingual coverage</source>
            <translation>이중 언어 오버레이 켜기</translation>
        </message>
        <message>
            <source>Drag and drop the frame to select the screen you want to join the conversation. Esc to cancel.</source>
            <translation>대화에 추가할 화면 영역을 드래그해 선택하세요. Esc로 취소합니다.</translation>
        </message>
        <message>
            <source>Unable to start translation</source>
            <translation>번역을 시작할 수 없습니다</translation>
        </message>
        <message>
            <source>Unable to switch back to the original application. Please switch to the application that needs to be translated first, and then use the global shortcut keys.</source>
            <translation>원래 앱으로 돌아갈 수 없습니다. 번역할 앱으로 먼저 전환한 다음 전역 단축키를 사용하세요.</translation>
        </message>
        <message>
            <source>After switching to the target application, you can quickly call it through shortcut keys or the tray icon.</source>
            <translation>대상 앱으로 전환한 뒤 단축키나 트레이 아이콘으로 빠르게 불러올 수 있습니다.</translation>
        </message>
        <message>
            <source>The stop entry always remains on this page and in the tray icon's popover.</source>
            <translation>중지 항목은 이 페이지와 트레이 아이콘의 팝오버에 항상 남아 있습니다.</translation>
        </message>
    </context>
</TS>
