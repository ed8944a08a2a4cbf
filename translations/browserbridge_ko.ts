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
            <source>The content returned by the browser is not legal UTF-8</source>
            <translation>브라우저가 반환한 내용이 올바른 UTF-8이 아닙니다</translation>
        </message>
        <message>
            <source>Page script returns error: %1$@</source>
            <translation>페이지 스크립트가 오류를 반환했습니다: %1$@</translation>
        </message>
    </context>
</TS>
