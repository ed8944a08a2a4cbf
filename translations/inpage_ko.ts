<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>In-page bilingual translation needs a scriptable browser such as Chromium, Chrome, Edge, Brave, Vivaldi or Opera, with the page open in the browser window that Veltora Pro opens with its own profile. Choose "%3$@" to open the page there, or use %1$@ / %2$@ for other content.</source>
            <translation>페이지 내 이중 언어 번역에는 Chromium, Chrome, Edge, Brave, Vivaldi, Opera 같은 스크립트를 실행할 수 있는 브라우저가 필요하며, 페이지는 Veltora Pro가 전용 프로필로 여는 브라우저 창에서 열려 있어야 합니다. "%3$@"을(를) 선택해 그 창에서 페이지를 열거나, 다른 콘텐츠에는 %1$@ / %2$@를 사용하세요.</translation>
        </message>
        <message>
            <source>The webpage translation control bar has been reopened (the existing %1$@ translations have been retained)</source>
            <translation>웹페이지 번역 컨트롤 바를 다시 열었습니다(기존 번역 %1$@개는 그대로 유지됩니다)</translation>
        </message>
        <message>
            <source>Translating · %1$@ segment → %2$@</source>
            <translation>번역 중 · %1$@개 단락 → %2$@</translation>
        </message>
        <message>
            <source>Waiting for the translation service to return, the translation will be displayed directly on the web page</source>
            <translation>번역 서비스의 응답을 기다리는 중입니다. 번역은 웹페이지에 바로 표시됩니다</translation>
        </message>
        <message>
            <source>Showing translations…</source>
            <translation>번역을 표시하는 중…</translation>
        </message>
        <message>
            <source>Translation canceled</source>
            <translation>번역이 취소되었습니다</translation>
        </message>
        <message>
            <source>Injected %1$@ / %2$@ segment translation</source>
            <translation>%1$@ / %2$@개 단락의 번역을 페이지에 넣었습니다</translation>
        </message>
        <message>
            <source>No scriptable browser detected and cannot be restored.</source>
            <translation>스크립트를 실행할 수 있는 브라우저를 찾지 못해 복원할 수 없습니다.</translation>
        </message>
        <message>
            <source>Original page restored</source>
            <translation>원래 페이지로 복원했습니다</translation>
        </message>
        <message>
            <source>The text of the page "%1$@" is in the canvas/virtual layer (such as Feishu Documents, Notion) and cannot be directly displayed on the web page. It has been extracted and displayed.</source>
            <translation>페이지 "%1$@"의 텍스트는 canvas/가상 레이어(Feishu 문서, Notion 등)에 있어 웹페이지에 직접 표시할 수 없습니다. 추출해서 표시했습니다.</translation>
        </message>
        <message>
            <source>Web page direct export is not available: %1$@ has been changed to extracted display.</source>
            <translation>웹페이지에 바로 표시할 수 없습니다: %1$@ 추출해서 표시하는 방식으로 바꿨습니다.</translation>
        </message>
        <message>
            <source>Translating · %1$@ segments → %2$@</source>
            <translation>번역 중 · %1$@개 단락 → %2$@</translation>
        </message>
    </context>
</TS>
