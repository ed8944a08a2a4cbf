<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: choose "%3$@" on the capsule's status card, then try web translation again.</source>
            <translation>%1$@에 대한 브라우저 자동화가 아직 허용되지 않았습니다. Veltora Pro는 자체 프로필로 여는 %2$@ 창에서만 페이지 스크립트를 실행합니다. 캡슐의 상태 카드에서 "%3$@"을(를) 선택한 다음 웹 번역을 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Veltora Pro does not run page scripts in %1$@. Choose "%2$@" to open this page in the %3$@ window that Veltora Pro opens with its own profile.</source>
            <translation>Veltora Pro는 %1$@에서 페이지 스크립트를 실행하지 않습니다. "%2$@"을(를) 선택하면 Veltora Pro가 자체 프로필로 여는 %3$@ 창에서 이 페이지가 열립니다.</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: choose "%2$@" to open this page there.</source>
            <translation>Veltora Pro는 자체 프로필로 여는 %1$@ 창에서만 페이지 스크립트를 실행합니다. "%2$@"을(를) 선택하면 이 페이지가 그 창에서 열립니다.</translation>
        </message>
        <message>
            <source>Open Veltora Pro's browser window</source>
            <translation>Veltora Pro의 브라우저 창 열기</translation>
        </message>
        <message>
            <source>Veltora Pro's browser window could not be opened: install Chromium (or Chrome, Edge, Brave, Vivaldi or Opera), then try again.</source>
            <translation>Veltora Pro의 브라우저 창을 열 수 없습니다. Chromium(또는 Chrome, Edge, Brave, Vivaldi, Opera)을 설치한 후 다시 시도하세요.</translation>
        </message>
        <message>
            <source>The browser window is open. Open the page there, then press %1$@ to translate it in place.</source>
            <translation>브라우저 창이 열렸습니다. 그 창에서 페이지를 연 다음 %1$@을(를) 누르면 제자리에서 번역합니다.</translation>
        </message>
    </context>
</TS>
