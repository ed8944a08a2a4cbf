<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy picture</source>
            <translation>이미지 복사</translation>
        </message>
        <message>
            <source>Translate picture text</source>
            <translation>이미지 텍스트 번역</translation>
        </message>
        <message>
            <source>Extract text (OCR)</source>
            <translation>텍스트 추출 (OCR)</translation>
        </message>
        <message>
            <source>Recognize QR code</source>
            <translation>QR 코드 인식</translation>
        </message>
        <message>
            <source>Send to AI assistant</source>
            <translation>AI 어시스턴트로 보내기</translation>
        </message>
        <message>
            <source>Save as PNG…</source>
            <translation>PNG로 저장…</translation>
        </message>
        <message>
            <source>Transparency</source>
            <translation>투명도</translation>
        </message>
        <message>
            <source>Restore original size</source>
            <translation>원래 크기로 복원</translation>
        </message>
        <message>
            <source>Close the map (you can also close it by double-clicking it)</source>
            <translation>고정 이미지 닫기(두 번 클릭해도 닫힙니다)</translation>
        </message>
        <message>
            <source>Turn off all stickers</source>
            <translation>모든 고정 이미지 닫기</translation>
        </message>
    </context>
</TS>
