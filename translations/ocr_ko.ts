<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text recognition is not installed</source>
            <translation>문자 인식이 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>screen</source>
            <translation>화면</translation>
        </message>
        <message>
            <source>%1$@ (screen text)</source>
            <translation>%1$@ (화면 텍스트)</translation>
        </message>
        <message>
            <source>No area to take screenshot found.</source>
            <translation>스크린샷을 찍을 영역을 찾을 수 없습니다.</translation>
        </message>
        <message>
            <source>Screen Recording permission is needed for OCR. Enable Veltora Pro in System Settings, then restart the app.</source>
            <translation>OCR에는 '화면 기록' 권한이 필요합니다. 시스템 설정에서 Veltora Pro를 활성화한 후 앱을 다시 시작하세요.</translation>
        </message>
        <message>
            <source>Screenshot reading failed.</source>
            <translation>스크린샷을 읽지 못했습니다.</translation>
        </message>
        <message>
            <source>screencapture failed (exit code %1$@). Please confirm that &quot;Screen Recording&quot; permission has been granted.</source>
            <translation>스크린샷에 실패했습니다(종료 코드 %1$@). '화면 기록' 권한이 허용되었는지 확인하세요.</translation>
        </message>
        <message>
            <source>Screen recording permission is required to use OCR compatibility mode.</source>
            <translation>OCR 호환 모드를 사용하려면 화면 기록 권한이 필요합니다.</translation>
        </message>
        <message>
            <source>&quot;Screen recording&quot; permission is required to add screenshots to explanations. Please take a screenshot again after authorization.</source>
            <translation>설명에 스크린샷을 추가하려면 '화면 기록' 권한이 필요합니다. 권한을 허용한 후 다시 스크린샷을 찍으세요.</translation>
        </message>
        <message>
            <source>OCR failed: %1$@</source>
            <translation>OCR 실패: %1$@</translation>
        </message>
        <message>
            <source>the language data for %1$@ is not installed (%2$@)</source>
            <translation>%1$@의 언어 데이터가 설치되어 있지 않습니다(%2$@)</translation>
        </message>
        <message>
            <source>the text recogniser stopped with an error</source>
            <translation>문자 인식기가 오류로 중지되었습니다</translation>
        </message>
        <message>
            <source>The image format cannot be read.</source>
            <translation>이미지 형식을 읽을 수 없습니다.</translation>
        </message>
        <message>
            <source>Image compression failed.</source>
            <translation>이미지 압축에 실패했습니다.</translation>
        </message>
    </context>
</TS>
