<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy translation</source>
            <translation>번역 복사</translation>
        </message>
        <message>
            <source>Screenshot and text prompt</source>
            <translation>스크린샷 텍스트 추출</translation>
        </message>
        <message>
            <source>Recognizing selection text...</source>
            <translation>선택 영역의 텍스트를 인식하는 중...</translation>
        </message>
        <message>
            <source>Recognition/translation failed: %1$@</source>
            <translation>인식/번역 실패: %1$@</translation>
        </message>
        <message>
            <source>No text was recognized in the selection, please select again.</source>
            <translation>선택 영역에서 텍스트를 인식하지 못했습니다. 다시 선택해 주세요.</translation>
        </message>
        <message>
            <source>Text extracted and copied to clipboard</source>
            <translation>텍스트를 추출하여 클립보드에 복사했습니다</translation>
        </message>
        <message>
            <source>No QR code or barcode was found in the image.</source>
            <translation>이미지에서 QR 코드나 바코드를 찾지 못했습니다.</translation>
        </message>
        <message>
            <source>Smart merge line breaks</source>
            <translation>줄바꿈 스마트 병합</translation>
        </message>
        <message>
            <source>Translate text</source>
            <translation>텍스트 번역</translation>
        </message>
        <message>
            <source>Screenshot and mention (copied)</source>
            <translation>스크린샷 추출(복사됨)</translation>
        </message>
        <message>
            <source>Copy full text</source>
            <translation>전체 텍스트 복사</translation>
        </message>
        <message>
            <source>Floating panel pinned</source>
            <translation>플로팅 패널 고정됨</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>결과 패널 고정</translation>
        </message>
        <message>
            <source>Retranslating…</source>
            <translation>다시 번역하는 중…</translation>
        </message>
        <message>
            <source>Identify QR code (copied)</source>
            <translation>QR 코드 인식(복사됨)</translation>
        </message>
        <message>
            <source>Open link</source>
            <translation>링크 열기</translation>
        </message>
        <message>
            <source>Translate content</source>
            <translation>내용 번역</translation>
        </message>
    </context>
</TS>
