<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Browser script failed (%1$@): %2$@</source>
            <translation>브라우저 스크립트 실행 실패(%1$@): %2$@</translation>
        </message>
        <message>
            <source>Browser automation is not yet allowed for %1$@. Veltora Pro runs page scripts only in the %2$@ window that it opens with its own profile: open it with Relaunch in the browser settings, then try web translation again.</source>
            <translation>%1$@에 대한 브라우저 자동화가 아직 허용되지 않았습니다. Veltora Pro는 자체 프로필로 여는 %2$@ 창에서만 페이지 스크립트를 실행합니다. 브라우저 설정의 '다시 실행'으로 그 창을 연 다음 웹 번역을 다시 시도하세요.</translation>
        </message>
        <message>
            <source>Veltora Pro runs page scripts only in the %1$@ window that it opens with its own profile: open that window with Relaunch in the browser settings.</source>
            <translation>Veltora Pro는 자체 프로필로 여는 %1$@ 창에서만 페이지 스크립트를 실행합니다. 브라우저 설정의 '다시 실행'으로 그 창을 여세요.</translation>
        </message>
        <message>
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>브라우저가 반환한 내용이 올바른 UTF-8이 아닙니다</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>페이지 스크립트가 오류를 반환했습니다: %1$@</translation>
        </message>
    </context>
</TS>
