<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Updates are unavailable in this build.</source>
            <translation>이 빌드에서는 업데이트를 사용할 수 없습니다.</translation>
        </message>
        <message>
            <source>Unable to check for updates right now.</source>
            <translation>지금은 업데이트를 확인할 수 없습니다.</translation>
        </message>
        <message>
            <source>Veltora Pro v%1$@ is available</source>
            <translation>Veltora Pro v%1$@ 사용 가능</translation>
        </message>
        <message>
            <source>A new version is ready to download.</source>
            <translation>새 버전을 다운로드할 수 있습니다.</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>다운로드</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>나중에</translation>
        </message>
        <message>
            <source>Skip this version</source>
            <translation>이 버전 건너뛰기</translation>
        </message>
    </context>
</TS>
