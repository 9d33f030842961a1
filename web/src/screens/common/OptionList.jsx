// Choice options after an empty first one that names the field.
export default function Opciones({ vacia, valores }) {
  return (
    <>
      <option value="">{vacia}</option>
      {valores.map((v) => {
        const { value, label } = typeof v === 'string' ? { value: v, label: v } : v;
        return (
          <option key={value} value={value}>
            {label}
          </option>
        );
      })}
    </>
  );
}
