<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Accessibility support is needed to read content in other apps. Turn on the desktop's accessibility support, then fully quit and reopen the apps you want to read so that they take part.</source>
            <translation>다른 앱의 내용을 읽으려면 손쉬운 사용 지원이 필요합니다. 데스크톱의 손쉬운 사용 지원을 켠 다음, 읽으려는 앱을 완전히 종료했다가 다시 열어 주세요.</translation>
        </message>
        <message>
            <source>Unknown application</source>
            <translation>알 수 없는 앱</translation>
        </message>
        <message>
            <source>Unable to get the file path of the current document, I have tried direct reading of the document other than accessibility and OCR.</source>
            <translation>현재 문서의 파일 경로를 가져올 수 없습니다. 손쉬운 사용과 OCR 외에 문서 직접 읽기도 시도했습니다.</translation>
        </message>
        <message>
            <source>The text of "%1$@" is in the canvas/virtual layer, the DOM cannot be captured, and %2$@ has been automatically used.</source>
            <translation>"%1$@"의 텍스트가 캔버스/가상 레이어에 있어 DOM을 캡처할 수 없으므로 %2$@을(를) 자동으로 사용했습니다.</translation>
        </message>
        <message>
            <source>Veltora Pro cannot run page scripts in this window of %1$@. The page was captured with %2$@, so paragraph structure may be less precise.</source>
            <translation>Veltora Pro는 %1$@의 이 창에서 페이지 스크립트를 실행할 수 없습니다. 페이지를 %2$@(으)로 캡처했으므로 단락 구조가 덜 정확할 수 있습니다.</translation>
        </message>
        <message>
            <source>The text of "%1$@" is not in the accessibility tree (self-drawn/embedded rendering), and screen OCR has been automatically used.</source>
            <translation>"%1$@"의 텍스트가 손쉬운 사용 트리에 없어(자체 렌더링/임베디드 렌더링) 화면 OCR을 자동으로 사용했습니다.</translation>
        </message>
        <message>
            <source>All capture methods failed:
</source>
            <translation>모든 캡처 방법이 실패했습니다:
</translation>
        </message>
    </context>
</TS>
